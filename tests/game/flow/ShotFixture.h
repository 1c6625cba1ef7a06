// The whole game drawn for real into a 540x960 off-screen window (skipped without a display): pictures are
// saved (into TIERFALL_FLOW_SHOTS when it is set, to be looked at) and read back for checks.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "FlowFixture.h"
#include "engine/render/Graphics.h"
#include "support/OffscreenGraphics.h"

namespace flow_test {

class ShotFixture : public FlowFixture {
public:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

protected:
    explicit ShotFixture(const Tierfall::LocalAdNetworkConfig& ads = QuickAds()) : FlowFixture(Offscreen(), ads) {}

    static GraphicsSetup Offscreen() {
        return [](engine::World& w) {
            std::string why;
            return testing_support::InstallOffscreenGraphics(w, kWidth, kHeight, why) != nullptr;
        };
    }
    void SetUp() override {
        if (!HasGraphics()) GTEST_SKIP() << "no display for OpenGL; run under xvfb-run to draw for real";
    }

    std::string ShotPath(const char* name) const {
        const char* dir = std::getenv("TIERFALL_FLOW_SHOTS");
        return (dir && *dir ? std::string(dir) : data.Path()) + "/" + name;
    }
    // The last drawn frame, saved and read back.
    std::vector<glm::u8vec4> Shot(const char* name) {
        engine::Graphics* graphics = world->GetModule<engine::Graphics>();
        EXPECT_TRUE(graphics->SaveScreenshot(ShotPath(name))) << ShotPath(name);
        std::vector<glm::u8vec4> pixels;
        EXPECT_TRUE(graphics->ReadPixels(nullptr, {0, 0, kWidth, kHeight}, pixels));
        return pixels;
    }
    // Share of pixels in rows [y0, y1) (0 = the bottom row) that differ clearly between the pictures.
    static double ChangedShare(const std::vector<glm::u8vec4>& a, const std::vector<glm::u8vec4>& b, int y0 = 0,
                               int y1 = kHeight) {
        if (a.size() != b.size() || a.size() != static_cast<size_t>(kWidth) * kHeight || y1 <= y0) return 0.0;
        size_t changed = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const size_t i = static_cast<size_t>(y * kWidth + x);
                if (glm::any(glm::greaterThan(glm::abs(glm::ivec4(a[i]) - glm::ivec4(b[i])), glm::ivec4(24)))) ++changed;
            }
        return static_cast<double>(changed) / (static_cast<double>(kWidth) * (y1 - y0));
    }
};

}  // namespace flow_test
