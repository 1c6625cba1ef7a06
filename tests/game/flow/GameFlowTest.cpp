// The game-flow machine end to end on the real scenes: tutorial, winning and losing a board, the failure
// screen's two answers, the level-up and settings screens over the blurred board, the "board cleared" banner,
// and the shot that a release asks for.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "FlowFixture.h"
#include "engine/render/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "game/board/DeathZone.h"
#include "game/data/GameFlowData.h"
#include "game/data/Strings.h"
#include "game/flow/LevelStates.h"
#include "game/flow/LoseLevelState.h"
#include "game/flow/TutorialStates.h"
#include "game/hud/Hud.h"
#include "game/progression/ScoreCounter.h"
#include "game/screens/BoardClearedUi.h"
#include "game/screens/FailureScreen.h"
#include "game/screens/LevelUpUi.h"
#include "game/screens/SettingsScreen.h"
#include "game/screens/TutorialUi.h"
#include "game/ui/UIScreenBlurBackground.h"

namespace flow_test {
namespace {

using Tierfall::GameFlowData;

class GameFlow : public FlowFixture {
protected:
    Tierfall::LoseLevelState* Lose() const {
        engine::GameObject* go = engine::GameObject::Find("LoseLevelState");
        return go ? go->GetComponent<Tierfall::LoseLevelState>() : nullptr;
    }
    void SetLoseFlow(GameFlowData::LoseFlow flow) {
        GameFlowData data = Settings().GameData().GameFlowData();
        data.loseFlow = flow;
        Settings().GameData().SetGameFlowData(data);
    }
    // The board reports a ball resting in its dead area, as the death zone does through the shooter.
    void LoseBoard() {
        Pieces()->GameOver();
        ASSERT_TRUE(RunUntilState("LoseLevelState", 1.0)) << State();
    }
    void WaitForFailureScreen() {
        ASSERT_TRUE(RunUntil([this] { return Lose()->FailScreenOpen(); }, 10.0));
        ASSERT_NE(Stacked<Tierfall::FailureScreen>(), nullptr);
    }
    Tierfall::TutorialUi* Tutorial() const { return world->FindObjectOfType<Tierfall::TutorialUi>(); }
    Tierfall::BoardClearedUi* ClearedBanner() const { return world->FindObjectOfType<Tierfall::BoardClearedUi>(); }
    // Two balls one tier below the board's target, side by side on the floor: their merge wins the board.
    void MergeIntoTheTarget() {
        const int below = Board()->Target().GetTierGlobal() - 1;
        PlaceBall(below, -0.3f, 0.1f);
        PlaceBall(below, 0.3f, 0.1f);
    }
};

TEST(TutorialLevelState, OverlayOnlyForAPlayerWhoHasNotDroppedABall) {
    struct Case {
        int board;
        int shots;
        bool overlay;
    };
    for (const Case& c : {Case{1, 0, true}, Case{1, 1, false}, Case{2, 0, false}, Case{7, 3, false}}) {
        Tierfall::PlayerProgressionData progression;
        progression.SetCurrentBoardLevel(c.board);
        for (int i = 0; i < c.shots; ++i) progression.UpdateBallsShoot();
        EXPECT_EQ(Tierfall::TutorialLevelState::WantsTutorialOverlay(progression), c.overlay)
            << "board " << c.board << ", " << c.shots << " shots";
    }
}

TEST_F(GameFlow, TutorialOverlayPointsAtTheTargetOnTheFirstBoardOnly) {
    LoadGame();
    Tierfall::TutorialUi* tutorial = Tutorial();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_FALSE(tutorial->IsShown()) << "not during the board's start animation";
    ASSERT_TRUE(RunUntil([this] { return State() == "TutorialLevelState" && Pieces()->CanShoot(); }, 10.0));
    Frames(2);
    ASSERT_TRUE(tutorial->IsShown());
    ASSERT_TRUE(tutorial->PointsAtTarget());
    // The callout's ring sits on the target ball as the game camera sees it.
    engine::Camera* camera = Gameplay()->CameraController()->Camera();
    const glm::vec3 target = camera->WorldToScreenPoint(Board()->TargetPiece()->GetTransform().Position());
    const glm::vec2 ring = tutorial->_pointer->ScreenRect().Center();
    EXPECT_NEAR(ring.x, target.x, 2.0f);
    EXPECT_NEAR(ring.y, target.y, 2.0f);
    EXPECT_EQ(tutorial->_dragLbl->GetText(), Tierfall::Strings::Get("tutorial.drag"));
    EXPECT_EQ(tutorial->_targetLbl->GetText(), Tierfall::Strings::Get("tutorial.target"));

    // The hint takes no touch: a drag that starts on its card goes to the board and ends it.
    const glm::vec2 card = tutorial->_dragCard->GetComponent<engine::RectTransform>()->ScreenRect().Center();
    engine::ScriptedInput::Current().Swipe(card, card + glm::vec2(30.0f, 0.0f), 2);
    ASSERT_TRUE(RunUntilState("GameplayState", 1.0)) << State();
    EXPECT_FALSE(tutorial->IsShown());
    EXPECT_TRUE(tutorial->PointsAtTarget()) << "the callout stays a moment longer";
    Seconds(Tierfall::TutorialUi::CALLOUT_LINGER + 0.1);
    EXPECT_FALSE(tutorial->PointsAtTarget());

    MergeIntoTheTarget();
    ASSERT_TRUE(RunUntilState("TransitionToNextLevelState", 5.0)) << State();
    ASSERT_TRUE(RunUntil([this] { return State() == "TutorialLevelState" && Pieces()->CanShoot(); }, 20.0))
        << State();
    Frames(30);
    EXPECT_EQ(Board()->LevelNumber(), 2);
    EXPECT_FALSE(tutorial->IsShown()) << "the second board has no tutorial";
    EXPECT_FALSE(tutorial->PointsAtTarget());
}

TEST_F(GameFlow, WinningABoardShowsTheClearedBannerWhileThePlayGoesOn) {
    PlayFirstBoard();
    Tierfall::BoardClearedUi* banner = ClearedBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->IsShowing());
    MergeIntoTheTarget();
    ASSERT_TRUE(RunUntilState("TransitionToNextLevelState", 5.0)) << State();
    EXPECT_TRUE(banner->IsShowing());
    EXPECT_EQ(banner->_label->GetText(), Tierfall::Strings::Get("flow.board_cleared"));
    // Gone by itself before the next board is playable: it holds nothing up.
    EnterPlay();
    EXPECT_FALSE(banner->IsShowing());
    EXPECT_EQ(Board()->LevelNumber(), 2);
}

TEST_F(GameFlow, EveryMenuStandsOverTheBlurredBoardAndHeadlessCapturesNothing) {
    PlayFirstBoard();
    auto* system = UiPackage::UiSystem::Instance();
    int menus = 0;
    for (const UiPackage::UiScreenEntry& entry : system->_uiScreensEntries) {
        const bool isHud = dynamic_cast<Tierfall::Hud*>(entry.UisScreen()) != nullptr;
        SCOPED_TRACE(entry.UisScreen()->GetGameObject().Name());
        EXPECT_EQ(entry.HasBackground(), !isHud);
        if (isHud) continue;
        ++menus;
        EXPECT_NE(dynamic_cast<UiPackage::UIScreenBlurBackground*>(entry.Background()), nullptr);
    }
    EXPECT_EQ(menus, 6) << "failure, settings, level-up, daily reward, prize wheel and the shop";

    // Opened in the frame it is asked for, with the blur behind it; no still is taken without a GPU.
    Gameplay()->OnSettings();
    Frames(1);
    ASSERT_NE(Stacked<Tierfall::SettingsScreen>(), nullptr);
    auto* blur = dynamic_cast<UiPackage::UIScreenBlurBackground*>(system->CurrentScreenBackground());
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(blur->NormalTexture(), nullptr);
    EXPECT_EQ(blur->BlurTexture(), nullptr);
    Click(Stacked<Tierfall::SettingsScreen>()->_cancelButton);
    Frames(1);
    EXPECT_EQ(system->CurrentScreenBackground(), nullptr);
}

TEST_F(GameFlow, LevelUpPaysItsCoinsAndItsScreenSaysWhatItBrought) {
    PlayFirstBoard();
    Tierfall::ScoreCounter* counter = Gameplay()->GetScoreCounter();
    Tierfall::CurrenciesData& wallet = Gameplay()->GetPlayerData()->CurrenciesData();
    const int coinsBefore = wallet.GetResources(Tierfall::CurrencyType::Coins);
    const int needed = counter->ScoreNextLevel();
    for (int i = 0; i < needed; ++i) counter->CountMerge(Tierfall::PieceValue::CreatePieceValueFromGlobalTier(3));
    ASSERT_TRUE(counter->HasToLevelUp());
    counter->LevelUp();
    Frames(1);
    ASSERT_EQ(State(), "LevelUpState");

    const int paid = Tierfall::LevelUpState::CoinsForLevel(Settings().GameData().ProgressionDefinitionData(), 2);
    EXPECT_GT(paid, 0);
    EXPECT_EQ(wallet.GetResources(Tierfall::CurrencyType::Coins), coinsBefore + paid);
    Tierfall::LevelUpUi* screen = Stacked<Tierfall::LevelUpUi>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->_levelLbl->GetText(), "2");
    EXPECT_TRUE(screen->_rewardLbl->GetGameObject().ActiveSelf());
    EXPECT_EQ(screen->_rewardLbl->GetText(), Tierfall::Strings::Format("flow.levelup_coins", {std::to_string(paid)}));
    EXPECT_TRUE(screen->_nextLbl->GetGameObject().ActiveSelf());
    EXPECT_EQ(screen->_nextLbl->GetText(),
              Tierfall::Strings::Format("flow.levelup_next", {std::to_string(counter->ScoreNextLevel()), "3"}));
    EXPECT_GT(counter->ScoreNextLevel(), needed) << "each level asks for more merges";
}

TEST(LevelUpState, CoinsGrowWithTheLevelAndABrokenAmountPaysNothing) {
    struct Case {
        int perLevel;
        int level;
        int coins;
    };
    for (const Case& c : {Case{10, 2, 20}, Case{10, 9, 90}, Case{0, 5, 0}, Case{-4, 5, 0}, Case{10, 0, 10},
                          Case{1000, INT32_MAX, INT32_MAX}}) {
        Tierfall::ProgressionDefinitionData definition;
        definition.coinsPerLevelUp = c.perLevel;
        EXPECT_EQ(Tierfall::LevelUpState::CoinsForLevel(definition, c.level), c.coins)
            << c.perLevel << " per level, level " << c.level;
    }
}

TEST_F(GameFlow, TutorialWaitsForTheFirstTouchOfTheBoard) {
    LoadGame();
    ASSERT_TRUE(RunUntil([this] { return State() == "TutorialLevelState" && Pieces()->CanShoot(); }, 10.0));
    Frames(30);
    EXPECT_EQ(State(), "TutorialLevelState") << "no touch, no play";
    EXPECT_FALSE(Gameplay()->IsInGameplayState());

    Swipe();
    ASSERT_TRUE(RunUntilState("GameplayState", 1.0)) << State();
    EXPECT_TRUE(Gameplay()->IsInGameplayState());
}

TEST_F(GameFlow, ReachedTargetMovesToTheNextBoardAndPlayGoesOn) {
    PlayFirstBoard();
    Tierfall::Level* first = Board();
    const int number = first->LevelNumber();
    ASSERT_TRUE(Pieces()->CreatePlayablePiece(first->Target(), first->GetLevelPos() + glm::vec3(0.0f, 1.0f, 0.0f),
                                              glm::quat(1.0f, 0.0f, 0.0f, 0.0f), -1));

    ASSERT_TRUE(RunUntilState("TransitionToNextLevelState", 2.0)) << State();
    EXPECT_FALSE(Gameplay()->IsInGameplayState()) << "no shooting while the board is finished";
    EnterPlay();
    EXPECT_EQ(Board()->LevelNumber(), number + 1);
    EXPECT_NE(Board(), first);
}

// The balls of a won board pour into the next one while it waits. Here the next board's dead area covers all
// of it, so every ball that lands there would count: the board still opens and plays, and the count starts
// only once its grace time after the opening has passed.
TEST_F(GameFlow, TheBallsPouredIntoTheNextBoardDoNotLoseIt) {
    PlayFirstBoard();
    Tierfall::Level* first = Board();
    Tierfall::Level* next = Gameplay()->GetLevelsManager()->GetNextLevel();
    ASSERT_NE(next, nullptr);
    Tierfall::DeathZone* zone = next->GetDeathZone();
    ASSERT_NE(zone, nullptr);
    engine::Transform* area = zone->GetTransform().Find("DeadArea");
    ASSERT_NE(area, nullptr);
    const float height = next->GetLevelTopPos().y - next->GetLevelPos().y;
    area->SetLocalPosition({0.0f, height * 0.5f, 0.0f});
    area->GetGameObject().GetComponent<engine::BoxCollider>()->SetSize({20.0f, height, 20.0f});

    // Distinct tiers below the target, so that they stay balls and pour down.
    for (int i = 0; i < 4; ++i) PlaceBall(1 + i, -1.5f + static_cast<float>(i), 0.2f);
    Frames(30);
    ASSERT_TRUE(Pieces()->CreatePlayablePiece(first->Target(), first->GetLevelPos() + glm::vec3(0.0f, 1.0f, 0.0f),
                                              glm::quat(1.0f, 0.0f, 0.0f, 0.0f), -1));
    ASSERT_TRUE(RunUntilState("TransitionToNextLevelState", 2.0)) << State();

    bool counted = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // While the board waits or is in its grace time, nothing counts.
            if (Board() != next || zone->Sheltered()) {
                counted = counted || zone->CurrentDeathTime() < zone->DeathTime();
                return false;
            }
            return State() == "TutorialLevelState";
        },
        20.0))
        << State();
    EXPECT_FALSE(counted) << "the dead area counted before the board opened";
    EXPECT_FALSE(Gameplay()->IsGameOver());
    EXPECT_GT(BallsOnBoard(), 0) << "nothing poured in";

    // Open and past its grace time, the balls resting in the dead area count as they should.
    EXPECT_TRUE(RunUntil([&] { return zone->CurrentDeathTime() < zone->DeathTime(); }, 1.0));
}

TEST_F(GameFlow, BoardAfterBoardTheCameraLeavesNoTargetsBehind) {
    auto cameraTargets = [] {
        std::vector<engine::Transform*> all;
        engine::World::Current().FindObjectsOfType<engine::Transform>(all, true);
        int count = 0;
        for (engine::Transform* t : all) count += t->GetGameObject().Name() == "CameraTarget";
        return count;
    };
    PlayFirstBoard();
    const int atStart = cameraTargets();
    for (int board = 0; board < 4; ++board) {
        Tierfall::Level* current = Board();
        ASSERT_TRUE(Pieces()->CreatePlayablePiece(current->Target(),
                                                  current->GetLevelPos() + glm::vec3(0.0f, 1.0f, 0.0f),
                                                  glm::quat(1.0f, 0.0f, 0.0f, 0.0f), -1));
        ASSERT_TRUE(RunUntilState("TransitionToNextLevelState", 2.0)) << State();
        EnterPlay();
        Seconds(3.0);
    }
    // The game's own target and the one the camera follows now; none per board won.
    EXPECT_LE(cameraTargets(), atStart + 1);
}

TEST_F(GameFlow, FailureScreenWaitsForTheGreySweepAndItsDelay) {
    PlayFirstBoard();
    const float sweep = Settings().GameData().VisualLevelData().boardDeathAnimData.boardDeathAnimTime;
    const double lostAt = engine::Time::CurrentTime();
    LoseBoard();

    ASSERT_TRUE(RunUntil([this] { return Stacked<Tierfall::FailureScreen>() != nullptr; }, 10.0));
    const double shownAfter = engine::Time::CurrentTime() - lostAt;
    // The default pause after the sweep is half a second; one frame of slack for the frame the loss is seen.
    EXPECT_GE(shownAfter, sweep + 0.5 - 1.0 / 60.0);
    EXPECT_LT(shownAfter, sweep + 0.5 + 0.25);
    EXPECT_EQ(State(), "LoseLevelState");
}

struct DeclineCase {
    GameFlowData::LoseFlow flow;
    bool sameBoard;  // restart the level: the board goes on; reset: the boards are built again
};

class DeclineRevive : public GameFlow, public ::testing::WithParamInterface<DeclineCase> {};

TEST_P(DeclineRevive, FollowsTheLoseFlow) {
    const DeclineCase c = GetParam();
    PlayFirstBoard();
    SetLoseFlow(c.flow);
    for (int i = 0; i < 4; ++i) PlaceBall(1 + i, -1.5f + static_cast<float>(i), 0.2f);
    Frames(10);
    ASSERT_EQ(BallsOnBoard(), 4);
    Tierfall::Level* lost = Board();
    LoseBoard();
    WaitForFailureScreen();

    Click(Stacked<Tierfall::FailureScreen>()->_noThanksButton);
    Frames(1);
    if (c.sameBoard) {
        EXPECT_EQ(State(), "GameplayState");
        EXPECT_EQ(Board(), lost);
    } else {
        // The reset ran in the frame the state left; the machine starts the first board again.
        EXPECT_TRUE(State() == "StartLevelState" || State() == "TutorialLevelState") << State();
        EXPECT_NE(Board(), lost);
        EXPECT_EQ(Board()->LevelNumber(), 1);
    }
    EXPECT_EQ(Stacked<Tierfall::FailureScreen>(), nullptr);
    EXPECT_FALSE(Gameplay()->IsGameOver());
    EXPECT_TRUE(RunUntil([this] { return BallsOnBoard() == 0; }, 10.0)) << "the lost board's balls stay";
}

INSTANTIATE_TEST_SUITE_P(GameFlow, DeclineRevive,
                         ::testing::Values(DeclineCase{GameFlowData::LoseFlow::RESET_PROGRESSION, false},
                                           DeclineCase{GameFlowData::LoseFlow::RESTART_LEVEL, true}));

TEST_F(GameFlow, ReviveRemovesItsShareOfBallsAndPlayGoesOn) {
    PlayFirstBoard();
    // Balls of distinct tiers below the board's target, so that none of them merge.
    for (int i = 0; i < 4; ++i) PlaceBall(1 + i, -1.5f + static_cast<float>(i), 0.2f);
    Frames(30);
    const int before = BallsOnBoard();
    ASSERT_EQ(before, 4);
    Tierfall::Level* lost = Board();
    LoseBoard();
    WaitForFailureScreen();

    Tierfall::FailureScreen* screen = Stacked<Tierfall::FailureScreen>();
    ASSERT_TRUE(screen->_rvButton.Get()) << "no revive offered";
    screen->_rvButton->Button()->OnClick().Invoke();
    CloseAdWhenItHasPaid();
    ASSERT_TRUE(RunUntilState("GameplayState", 30.0)) << "the rewarded video never answered: " << State();
    EXPECT_EQ(Board(), lost);
    const float share = Settings().GameData().VisualLevelData().deathAndCotinueAnimData.percentageBallsToDelete;
    const int removed = before - static_cast<int>(static_cast<float>(before) - share * before / 100.0f);
    ASSERT_TRUE(RunUntil([&] { return BallsOnBoard() == before - removed; }, 10.0)) << BallsOnBoard();
    Frames(120);
    EXPECT_EQ(BallsOnBoard(), before - removed) << "only the share is removed";
    EXPECT_EQ(State(), "GameplayState");
    EXPECT_FALSE(Gameplay()->IsGameOver());
}

TEST_F(GameFlow, LevelUpShowsItsScreenAndReturnsToPlay) {
    PlayFirstBoard();
    Gameplay()->OnLevelUp();
    Frames(1);
    ASSERT_EQ(State(), "LevelUpState");
    EXPECT_FALSE(Gameplay()->IsInGameplayState());
    Tierfall::LevelUpUi* screen = Stacked<Tierfall::LevelUpUi>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(RunUntil([&] { return screen->ContinueButtonEnabled(); }, 10.0));

    Click(screen->_continueButton);
    Frames(1);
    EXPECT_EQ(State(), "GameplayState");
    EXPECT_TRUE(Gameplay()->IsInGameplayState());
    EXPECT_EQ(Stacked<Tierfall::LevelUpUi>(), nullptr);
}

TEST_F(GameFlow, SettingsCancelWinsOverAResetConfirmedInTheSameFrame) {
    struct Case {
        bool cancel;
        const char* nextState;
        bool reset;
    };
    PlayFirstBoard();
    for (const Case& c : {Case{true, "GameplayState", false}, Case{false, "StartLevelState", true}}) {
        SCOPED_TRACE(c.nextState);
        if (State() != "GameplayState") EnterPlay();
        Tierfall::Level* board = Board();
        Gameplay()->OnSettings();
        Frames(1);
        ASSERT_EQ(State(), "GameSettingsScreenState");
        Tierfall::SettingsScreen* screen = Stacked<Tierfall::SettingsScreen>();
        ASSERT_NE(screen, nullptr);
        Click(screen->_openResetGameButton);
        Click(screen->_resetGameButton);
        if (c.cancel) Click(screen->_cancelButton);
        Frames(1);
        EXPECT_TRUE(State() == c.nextState || (c.reset && State() == "TutorialLevelState")) << State();
        EXPECT_EQ(Board() != board, c.reset) << "a reset builds the boards again";
        EXPECT_EQ(Stacked<Tierfall::SettingsScreen>(), nullptr);
    }
}

TEST_F(GameFlow, ReleaseInTheFrameThePendingShotFiresIsDropped) {
    struct Case {
        int secondReleaseFrame;  // frames after the first release
        int shots;
    };
    PlayFirstBoard();
    for (const Case& c : {Case{1, 1}, Case{90, 2}}) {
        SCOPED_TRACE(c.secondReleaseFrame);
        ASSERT_TRUE(RunUntil([this] { return Board()->GetShooter()->PieceInShooter() != nullptr; }, 5.0));
        Frames(30);
        engine::ScriptedInput& input = engine::ScriptedInput::Current();
        // The first release is the fire key; the second a click lifted secondReleaseFrame frames later.
        input.KeyPress(engine::KeyCode::Space, 0);
        input.MouseMove(kBoard, 0);
        input.MouseDown(kBoard, 0, 0);
        input.MouseUp(kBoard, 0, c.secondReleaseFrame);
        // A shot is a loaded ball leaving the shooter.
        int shots = 0;
        const Tierfall::Piece* loaded = Board()->GetShooter()->PieceInShooter();
        for (int i = 0; i < c.secondReleaseFrame + 150; ++i) {
            Frames(1);
            const Tierfall::Piece* now = Board()->GetShooter()->PieceInShooter();
            if (loaded && now != loaded) ++shots;
            loaded = now;
        }
        EXPECT_EQ(shots, c.shots);
        EXPECT_FALSE(Gameplay()->ShotPending());
    }
}

}  // namespace
}  // namespace flow_test
