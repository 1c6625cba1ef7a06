// The render demo drawn off-screen for real and checked pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "game/scenes/RenderDemo.h"
#include "support/EngineFixture.h"
#include "support/OffscreenGraphics.h"

using namespace engine;

namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;

class RenderDemoTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        std::string why;
        graphics = testing_support::InstallOffscreenGraphics(*world, kWidth, kHeight, why);
        if (!graphics) GTEST_SKIP() << "no display for OpenGL (" << why << "); run under xvfb-run to draw for real";
    }
    void TearDown() override { RenderSettings::Reset(); }

    glm::u8vec4 Pixel(glm::vec2 p) const {
        const int x = std::clamp(static_cast<int>(p.x), 0, kWidth - 1);
        const int y = std::clamp(static_cast<int>(p.y), 0, kHeight - 1);
        return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
    }

    Graphics* graphics = nullptr;
    std::vector<glm::u8vec4> pixels;
};

// Light and shade scale a colour; its proportions stay. The colour scaled so that its largest channel is 1.
glm::vec3 Chroma(const glm::vec3& c) {
    const float m = std::max({c.r, c.g, c.b, 1e-3f});
    return c / m;
}

// Which of the balls' colours the pixel is closest to, by proportions.
int ClosestColour(glm::u8vec4 pixel, const std::vector<glm::vec4>& palette) {
    const glm::vec3 p = Chroma(glm::vec3(FromColor32(pixel)));
    int best = -1;
    float bestDistance = 1e9f;
    for (size_t i = 0; i < palette.size(); ++i) {
        const float d = glm::distance(p, Chroma(glm::vec3(palette[i])));
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

TEST_F(RenderDemoTest, BallsShowTheirColoursOverTheGradientBackdrop) {
    const Tierfall::RenderDemoLayout layout = Tierfall::BuildRenderDemo();
    ASSERT_NE(layout.camera, nullptr);
    ASSERT_GE(layout.balls.size(), 6u);
    Frames(60);
    ASSERT_TRUE(graphics->ReadPixels(nullptr, {0, 0, kWidth, kHeight}, pixels));

    std::vector<glm::vec4> palette;
    for (const auto& ball : layout.balls)
        if (std::find(palette.begin(), palette.end(), ball.color) == palette.end()) palette.push_back(ball.color);

    // Around each ball's rim, away from its printed number and its highlight, the pixels are of its colour.
    for (const auto& ball : layout.balls) {
        SCOPED_TRACE("ball " + std::to_string(ball.number));
        const glm::vec3 centre = layout.camera->WorldToScreenPoint(ball.position);
        const glm::vec3 edge = layout.camera->WorldToScreenPoint(ball.position + glm::vec3(ball.radius, 0, 0));
        const float radius = edge.x - centre.x;
        ASSERT_GT(radius, 5.0f);
        const int expected = ClosestColour(ToColor32(ball.color), palette);
        int matching = 0;
        for (const float degrees : {200.0f, 240.0f, 300.0f, 340.0f}) {
            const float a = glm::radians(degrees);
            const glm::vec2 at = glm::vec2(centre) + 0.72f * radius * glm::vec2(std::cos(a), std::sin(a));
            if (ClosestColour(Pixel(at), palette) == expected) ++matching;
        }
        EXPECT_GE(matching, 3);
    }

    // Beside the board the backdrop shows, blending from its bottom colour to its top colour.
    for (const float vx : {0.015f, 0.985f}) {
        for (const float vy : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
            const glm::u8vec4 seen = Pixel({vx * kWidth, vy * kHeight});
            const glm::u8vec4 want = ToColor32(glm::mix(layout.backgroundBottom, layout.backgroundTop, vy));
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(int(seen[c]), int(want[c]), 6) << "channel " << c << " at (" << vx << ", " << vy << ")";
        }
    }

    // Not a flat picture: shading, numbers, lines and sparks make many colours.
    std::set<uint32_t> colours;
    for (const glm::u8vec4 p : pixels) colours.insert((uint32_t(p.r) << 16) | (uint32_t(p.g) << 8) | p.b);
    EXPECT_GT(colours.size(), 2000u);
}

}  // namespace
