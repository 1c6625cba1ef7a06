// The flow's screens drawn for real in a hidden window: a chain with its combo counter, the failure screen and
// the settings screen. Each picture must differ from the board without the screen. The pictures are written to
// $TIERFALL_FLOW_SHOTS when it names a folder (for looking at them), otherwise to the test's own folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "FlowFixture.h"
#include "engine/render/Graphics.h"
#include "game/flow/LoseLevelState.h"
#include "game/hud/ComboCounterUi.h"
#include "game/screens/FailureScreen.h"
#include "game/screens/SettingsScreen.h"
#include "support/OffscreenGraphics.h"

namespace flow_test {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

class FlowScreenshot : public FlowFixture {
protected:
    FlowScreenshot() : FlowFixture(Graphics()) {}

    static GraphicsSetup Graphics() {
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
    static double ChangedShare(const std::vector<glm::u8vec4>& a, const std::vector<glm::u8vec4>& b) {
        if (a.size() != b.size() || a.empty()) return 0.0;
        size_t changed = 0;
        for (size_t i = 0; i < a.size(); ++i)
            if (glm::any(glm::greaterThan(glm::abs(glm::ivec4(a[i]) - glm::ivec4(b[i])), glm::ivec4(24)))) ++changed;
        return static_cast<double>(changed) / static_cast<double>(a.size());
    }
};

TEST_F(FlowScreenshot, ComboFailureAndSettingsScreensAreDrawnOverTheBoard) {
    PlayFirstBoard();
    // A chain: two ones merge into a two beside a two, which makes a three beside a three.
    PlaceBall(1, -0.3f, 0.1f);
    PlaceBall(1, 0.3f, 0.1f);
    PlaceBall(2, 0.9f, 0.1f);
    PlaceBall(3, 1.6f, 0.1f);
    Tierfall::ComboCounterUi* combo = world->FindObjectOfType<Tierfall::ComboCounterUi>();
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(RunUntil([&] { return combo->State() == Tierfall::ComboCounterUi::ComboState::SHOW; }, 10.0))
        << "no chain";
    Frames(12);  // the counter's show animation
    const std::vector<glm::u8vec4> comboShot = Shot("game-combo.png");
    ASSERT_TRUE(RunUntil([&] { return combo->State() == Tierfall::ComboCounterUi::ComboState::HIDE; }, 10.0));
    Frames(30);
    const std::vector<glm::u8vec4> board = Shot("game-board.png");
    EXPECT_GT(ChangedShare(comboShot, board), 0.002) << "the combo counter is not drawn";

    Gameplay()->OnSettings();
    Frames(40);
    ASSERT_NE(Stacked<Tierfall::SettingsScreen>(), nullptr);
    EXPECT_GT(ChangedShare(Shot("game-settings.png"), board), 0.05) << "the settings screen is not drawn";
    Click(Stacked<Tierfall::SettingsScreen>()->_cancelButton);
    ASSERT_TRUE(RunUntilState("GameplayState", 2.0)) << State();

    Pieces()->GameOver();
    ASSERT_TRUE(RunUntil([this] { return Stacked<Tierfall::FailureScreen>() != nullptr; }, 10.0));
    Frames(40);
    EXPECT_GT(ChangedShare(Shot("game-failure.png"), board), 0.05) << "the failure screen is not drawn";
}

}  // namespace
}  // namespace flow_test
