// The controls on the real scenes: the mouse keeps the ball under the pointer while a finger keeps its drag
// relation, held arrow keys slide the ball at a steady speed, and Escape opens and closes the settings in every
// play state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "FlowFixture.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/board/PiecePhysics.h"
#include "engine/render/Screen.h"
#include "game/presentation/VirtualCameraController.h"
#include "game/screens/LevelUpUi.h"
#include "game/screens/SettingsScreen.h"

namespace flow_test {
namespace {

using engine::KeyCode;

// The play states Escape is tried in.
enum class PlayState { FreshStart, FreePlay, BallsFalling, NextBoardAfterAChange };

const char* Name(PlayState s) {
    switch (s) {
        case PlayState::FreshStart: return "FreshStart";
        case PlayState::FreePlay: return "FreePlay";
        case PlayState::BallsFalling: return "BallsFalling";
        case PlayState::NextBoardAfterAChange: return "NextBoardAfterAChange";
    }
    return "?";
}

class Controls : public FlowFixture {
protected:
    engine::ScriptedInput& Script() { return engine::ScriptedInput::Current(); }
    Tierfall::Shooter* Shooter() const { return Board()->GetShooter(); }
    // Free play on the first board with a ball loaded and ready to be moved.
    Tierfall::Piece* ReadyBall() {
        PlayFirstBoard();
        EXPECT_TRUE(RunUntil([this] { return Shooter()->CanDoAction(); }, 5.0));
        // The camera has to be at rest on the board for a screen point to mean one world point.
        Seconds(1.0);
        return Shooter()->PieceInShooter();
    }
    engine::Camera* GameCamera() const { return Gameplay()->CameraController()->Camera(); }
    float ScreenX(const Tierfall::Piece& piece) const {
        return GameCamera()->WorldToScreenPoint(piece.GetTransform().Position()).x;
    }
    static float LaneLimit(const Tierfall::Piece& piece) {
        return piece.ClampXPosition() - piece.GetPiecePhysics()->GetCollider()->GetBounds().extents.x;
    }

    void Reach(PlayState state) {
        switch (state) {
            case PlayState::FreshStart:
                LoadGame();
                ASSERT_TRUE(RunUntil([this] { return State() == "TutorialLevelState" && Pieces()->CanShoot(); }, 20.0));
                break;
            case PlayState::FreePlay: PlayFirstBoard(); break;
            case PlayState::BallsFalling:
                PlayFirstBoard();
                ASSERT_TRUE(RunUntil([this] { return Shooter()->CanDoAction(); }, 5.0));
                Script().KeyPress(KeyCode::Space);
                ASSERT_TRUE(RunUntil([this] { return Shooter()->LastPiece() != nullptr; }, 1.0));
                break;
            case PlayState::NextBoardAfterAChange:
                PlayFirstBoard();
                WinBoard();
                ASSERT_TRUE(RunUntil([this] { return State() == "TutorialLevelState" && Pieces()->CanShoot(); }, 20.0))
                    << State();
                break;
        }
    }
    void WinBoard() {
        Tierfall::Level* board = Board();
        ASSERT_TRUE(Pieces()->CreatePlayablePiece(board->Target(), board->GetLevelPos() + glm::vec3(0.0f, 1.0f, 0.0f),
                                                  glm::quat(1.0f, 0.0f, 0.0f, 0.0f), -1));
        ASSERT_TRUE(RunUntilState("TransitionToNextLevelState", 2.0)) << State();
    }
    void Escape() {
        Script().KeyPress(KeyCode::Escape);
        Frames(2);
    }
};

TEST_F(Controls, TheBallStaysUnderTheMousePointerWhileDraggingAndDropsWhereItIsLetGo) {
    Tierfall::Piece* ball = ReadyBall();
    ASSERT_NE(ball, nullptr);
    const float y = kBoard.y;
    const glm::vec3 at = ball->GetTransform().Position();
    const float left = GameCamera()->WorldToScreenPoint(glm::vec3(-LaneLimit(*ball), at.y, at.z)).x;
    const float right = GameCamera()->WorldToScreenPoint(glm::vec3(LaneLimit(*ball), at.y, at.z)).x;
    ASSERT_LT(left, right);

    // Pressed beside the ball: it comes under the pointer at once, then follows it both ways, fast and slow.
    std::vector<float> path = {200.0f, 215.0f, 330.0f, 329.0f, left + 4.0f, right - 4.0f, 270.0f};
    Script().MouseDown({path.front(), y});
    Frames(1);
    for (float x : path) {
        SCOPED_TRACE(x);
        Script().MouseMove({x, y});
        Frames(1);
        EXPECT_NEAR(ScreenX(*ball), x, 1.0f) << "one pixel at most between the ball and the pointer";
    }
    // Past the lane's walls the ball stops at the wall it is dragged against.
    Script().MouseMove({5.0f, y});
    Frames(1);
    EXPECT_NEAR(ball->GetTransform().Position().x, -LaneLimit(*ball), 1e-4f);
    Script().MouseMove({535.0f, y});
    Frames(1);
    EXPECT_NEAR(ball->GetTransform().Position().x, LaneLimit(*ball), 1e-4f);
    EXPECT_EQ(Shooter()->PieceInShooter(), ball) << "no shot while the button is held";

    // Let go somewhere else in the same frame as the last move: the ball drops from under the release.
    Script().MouseUp({300.0f, y});
    ASSERT_TRUE(RunUntil([&] { return Shooter()->LastPiece() == ball; }, 1.0)) << "the release drops the ball";
    EXPECT_NEAR(ScreenX(*ball), 300.0f, 1.0f);
}

TEST_F(Controls, AFingerKeepsItsDragRelationInsteadOfFollowingThePoint) {
    Tierfall::Piece* ball = ReadyBall();
    ASSERT_NE(ball, nullptr);
    const float x0 = ball->GetTransform().Position().x;
    const float relation = Settings().GameData().ShooterData().swipeScreenRelation;
    const float width = Gameplay()->CameraController()->GetFrustumWidth(Shooter()->GetTransform().Position());
    const float screenWidth = engine::Screen::Size().x;
    // Touched down well away from the ball; the first move only arms the reading.
    const glm::vec2 down{100.0f, kBoard.y};
    Script().Press(down);
    Script().MoveTo(down + glm::vec2(2.0f, 0.0f), 0, 1);
    Script().MoveTo(down + glm::vec2(2.0f + 0.05f * screenWidth, 0.0f), 0, 2);
    Frames(4);
    EXPECT_NEAR(ball->GetTransform().Position().x - x0, 0.05f * width / relation, 1e-3f);
    EXPECT_GT(std::abs(ScreenX(*ball) - (down.x + 2.0f + 0.05f * screenWidth)), 20.0f)
        << "a finger moves the ball by its drag, not to where it touches";
    Script().Release(down + glm::vec2(2.0f + 0.05f * screenWidth, 0.0f));
    Frames(3);
}

TEST_F(Controls, HeldArrowKeysSlideTheBallSmoothlyAcrossTheBoardInAboutASecond) {
    Tierfall::Piece* ball = ReadyBall();
    ASSERT_NE(ball, nullptr);
    const float limit = LaneLimit(*ball);
    const float speed = Settings().GameData().ShooterData().keyboardSpeed;
    Script().KeyDown(KeyCode::LeftArrow);
    Frames(90);
    Script().KeyUp(KeyCode::LeftArrow);
    Frames(2);
    ASSERT_NEAR(ball->GetTransform().Position().x, -limit, 1e-4f) << "held long enough to reach the left wall";

    Script().KeyDown(KeyCode::RightArrow);
    Frames(1);
    std::vector<float> xs;
    for (int frame = 1; frame <= 60; ++frame) {
        xs.push_back(ball->GetTransform().Position().x);
        Frames(1);
    }
    Script().KeyUp(KeyCode::RightArrow);
    // Held for a second: the same step every frame until the far wall, which it reaches within that second but
    // not in its first three quarters.
    const float step = speed / 60.0f;
    for (size_t i = 1; i < xs.size(); ++i) {
        if (xs[i] >= limit - 1e-4f) break;
        EXPECT_NEAR(xs[i] - xs[i - 1], step, 1e-4f) << "frame " << i;
    }
    EXPECT_NEAR(xs[29] - xs[0], 29 * step, 1e-3f);
    EXPECT_LT(xs[44], limit - 0.1f) << "not across in three quarters of a second";
    EXPECT_NEAR(xs.back(), limit, 1e-4f) << "across the board in a second";
    EXPECT_EQ(Shooter()->PieceInShooter(), ball);
}

class EscapeInPlay : public Controls, public ::testing::WithParamInterface<PlayState> {};

TEST_P(EscapeInPlay, OpensTheSettingsAndEscapeAgainClosesThemBackToTheSameState) {
    Reach(GetParam());
    const std::string before = State();
    const size_t depth = Fsm()->StackDepth();
    Tierfall::Level* board = Board();
    const bool moving = GetParam() == PlayState::BallsFalling;
    if (moving) {
        ASSERT_TRUE(Shooter()->LastPiece()->GetPiecePhysics()->IsVelocityBiggerThan(0.1f));
    }

    Escape();
    EXPECT_EQ(State(), "GameSettingsScreenState");
    EXPECT_NE(Stacked<Tierfall::SettingsScreen>(), nullptr);
    EXPECT_FALSE(Gameplay()->IsInGameplayState()) << "no aiming behind the settings";

    Escape();
    EXPECT_EQ(State(), before) << "back where the settings were opened, not skipped ahead";
    EXPECT_EQ(Fsm()->StackDepth(), depth) << "nothing left behind on the machine's stack";
    EXPECT_EQ(Stacked<Tierfall::SettingsScreen>(), nullptr);
    EXPECT_EQ(Board(), board);
    EXPECT_EQ(Gameplay()->IsInGameplayState(), before == "GameplayState");
    Frames(30);
    EXPECT_EQ(Stacked<Tierfall::SettingsScreen>(), nullptr) << "the closing press does not open them again";
}

INSTANTIATE_TEST_SUITE_P(Controls, EscapeInPlay,
                         ::testing::Values(PlayState::FreshStart, PlayState::FreePlay, PlayState::BallsFalling,
                                           PlayState::NextBoardAfterAChange),
                         [](const auto& info) { return std::string(Name(info.param)); });

// A reset in the middle of the board change would race the old board's finish animation: the press is kept and
// the settings open as the next board starts; a second press takes it back.
TEST_F(Controls, EscapePressedDuringABoardChangeItOpensTheSettingsOnceTheNextBoardStarts) {
    for (bool takenBack : {false, true}) {
        SCOPED_TRACE(takenBack);
        if (!takenBack) PlayFirstBoard();
        else EnterPlay();
        Tierfall::Level* old = Board();
        WinBoard();
        Escape();
        if (takenBack) Escape();
        EXPECT_EQ(State(), "TransitionToNextLevelState");
        EXPECT_EQ(Stacked<Tierfall::SettingsScreen>(), nullptr);
        const bool opened = RunUntilState("GameSettingsScreenState", 20.0);
        EXPECT_EQ(opened, !takenBack) << State();
        if (!opened) continue;
        EXPECT_NE(Board(), old) << "on the next board";
        Escape();
        EXPECT_TRUE(State() == "StartLevelState" || State() == "TutorialLevelState") << State();
        EXPECT_EQ(Fsm()->StackDepth(), 1u);
    }
}

// The level-up and failure screens wait for the player's own answer: Escape leaves them alone and is not kept.
TEST_F(Controls, ScreensThatWaitForAnAnswerKeepTheSettingsShut) {
    PlayFirstBoard();
    Gameplay()->OnLevelUp();
    Frames(1);
    ASSERT_EQ(State(), "LevelUpState");
    Escape();
    EXPECT_EQ(State(), "LevelUpState");
    EXPECT_EQ(Stacked<Tierfall::SettingsScreen>(), nullptr);
    Tierfall::LevelUpUi* levelUp = Stacked<Tierfall::LevelUpUi>();
    ASSERT_NE(levelUp, nullptr);
    ASSERT_TRUE(RunUntil([&] { return levelUp->ContinueButtonEnabled(); }, 10.0));
    Click(levelUp->_continueButton);
    Frames(30);
    EXPECT_EQ(State(), "GameplayState");
    EXPECT_EQ(Stacked<Tierfall::SettingsScreen>(), nullptr);

    Pieces()->GameOver();
    ASSERT_TRUE(RunUntilState("LoseLevelState", 1.0)) << State();
    Escape();
    Seconds(3.0);
    EXPECT_EQ(State(), "LoseLevelState");
    EXPECT_EQ(Stacked<Tierfall::SettingsScreen>(), nullptr);
}

}  // namespace
}  // namespace flow_test
