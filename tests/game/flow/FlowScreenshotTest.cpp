// The flow's screens drawn for real in a hidden window: a chain with its combo counter, the failure screen and
// the settings screen; the tutorial, the settings over the blurred board, the "board cleared" banner and the
// level-up screen. Each picture must differ from the board without the screen. The pictures are written to
// $TIERFALL_FLOW_SHOTS when it names a folder (for looking at them), otherwise to the test's own folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "ShotFixture.h"
#include "engine/render/Graphics.h"
#include "game/flow/LoseLevelState.h"
#include "game/hud/ComboCounterUi.h"
#include "game/progression/ScoreCounter.h"
#include "game/screens/BoardClearedUi.h"
#include "game/screens/FailureScreen.h"
#include "game/screens/LevelUpUi.h"
#include "game/screens/SettingsScreen.h"
#include "game/screens/TutorialUi.h"
#include "game/ui/UIScreenBlurBackground.h"

namespace flow_test {
namespace {


class FlowScreenshot : public ShotFixture {
protected:

    // Mean brightness step between neighbouring pixels in the rows [y0, y1): how sharp that band looks.
    static double Sharpness(const std::vector<glm::u8vec4>& p, int y0, int y1) {
        auto lum = [&](int x, int y) {
            const glm::u8vec4 c = p[static_cast<size_t>(y * kWidth + x)];
            return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
        };
        double sum = 0.0;
        for (int y = y0; y + 1 < y1; ++y)
            for (int x = 0; x + 1 < kWidth; ++x) sum += std::abs(lum(x + 1, y) - lum(x, y)) + std::abs(lum(x, y + 1) - lum(x, y));
        return sum / (static_cast<double>(kWidth - 1) * (y1 - y0 - 1));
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

TEST_F(FlowScreenshot, TutorialBlurredSettingsBoardClearedAndLevelUpAreDrawn) {
    LoadGame();
    Tierfall::TutorialUi* tutorial = world->FindObjectOfType<Tierfall::TutorialUi>();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(RunUntil([&] { return tutorial->IsShown(); }, 20.0));
    Frames(20);  // the cards' pop
    const std::vector<glm::u8vec4> tutorialShot = Shot("game-tutorial.png");
    Swipe();
    ASSERT_TRUE(RunUntilState("GameplayState", 2.0)) << State();
    ASSERT_TRUE(RunUntil([&] { return !tutorial->PointsAtTarget(); }, 10.0));
    Frames(10);
    const std::vector<glm::u8vec4> board = Shot("game-first-board.png");
    EXPECT_GT(ChangedShare(tutorialShot, board), 0.03) << "the tutorial is not drawn";

    // The settings over the board, blurred: the band above the card is smoother than the same band of the board.
    Gameplay()->OnSettings();
    Frames(40);
    ASSERT_NE(Stacked<Tierfall::SettingsScreen>(), nullptr);
    auto* blur = dynamic_cast<UiPackage::UIScreenBlurBackground*>(UiPackage::UiSystem::Instance()->CurrentScreenBackground());
    ASSERT_NE(blur, nullptr);
    EXPECT_NE(blur->BlurTexture(), nullptr) << "no blurred still taken";
    const std::vector<glm::u8vec4> settings = Shot("game-settings-blurred.png");
    EXPECT_LT(Sharpness(settings, 0, 150), 0.6 * Sharpness(board, 0, 150));
    Click(Stacked<Tierfall::SettingsScreen>()->_cancelButton);
    ASSERT_TRUE(RunUntilState("GameplayState", 2.0)) << State();
    Frames(30);

    const int below = Board()->Target().GetTierGlobal() - 1;
    PlaceBall(below, -0.3f, 0.1f);
    PlaceBall(below, 0.3f, 0.1f);
    ASSERT_TRUE(RunUntilState("TransitionToNextLevelState", 5.0)) << State();
    Frames(24);  // the banner's pop
    ASSERT_TRUE(world->FindObjectOfType<Tierfall::BoardClearedUi>()->IsShowing());
    EXPECT_GT(ChangedShare(Shot("game-board-cleared.png"), board), 0.03) << "the banner is not drawn";

    EnterPlay();
    Tierfall::ScoreCounter* counter = Gameplay()->GetScoreCounter();
    for (int i = counter->ScoreNextLevel(); i > 0; --i)
        counter->CountMerge(Tierfall::PieceValue::CreatePieceValueFromGlobalTier(3));
    counter->LevelUp();
    Frames(50);
    ASSERT_NE(Stacked<Tierfall::LevelUpUi>(), nullptr);
    EXPECT_GT(ChangedShare(Shot("game-levelup.png"), board), 0.05) << "the level-up screen is not drawn";
}

}  // namespace
}  // namespace flow_test
