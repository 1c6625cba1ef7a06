/*
 * Checks the life of a board in a running scene: how boards are placed one under the other, how
 * one starts with or without the intro, and how a won one hands its balls to the next. The tests
 * generate boards through the object returned by Start, call StartLevel or FinishLevel with a
 * callback, and let frames pass until it fires. Flights are judged by the smallest distance a ball
 * reached to a point, sampled while time runs. The boards share one pieces manager, so its tiers
 * are compared across boards.
 */
#include "game/level/Level.h"

#include <algorithm>
#include <cmath>

#include "LevelFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "game/level/LevelTarget.h"
#include "game/shooter/Shooter.h"

namespace {

using Tierfall::Level;
using Tierfall::LevelData;
using Tierfall::Piece;
using Tierfall::PieceValue;
using S = Tierfall::PieceLogic::States;

class LevelTest : public level_test::LevelFixture {};

// Sorted, so a comparison does not depend on the order in which the manager holds its pieces.
// References that no longer resolve to a piece are left out.
std::vector<int> Tiers(const Tierfall::PiecesManager& manager) {
    std::vector<int> tiers;
    for (const auto& ref : manager.GetPieces())
        if (const Piece* piece = ref.Get()) tiers.push_back(piece->PieceValue()->GetTierGlobal());
    std::sort(tiers.begin(), tiers.end());
    return tiers;
}

TEST_F(LevelTest, BoardsHangOneUnderTheOtherWithTheirTargetAndBag) {
    engine::LogCapture log;
    auto& s = Start();
    Level* first = s.Generate(1, LevelData(3, 4), true);
    Level* second = s.Generate(2, LevelData(4, 5), false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "")) << "every part of the template copies";

    // Start tier 3 with four shooter pieces gives tiers 3, 4, 5 and 6 to shoot. The target is the
    // tier after them, 3 + 4 = 7, shown as 2 to the 7th, 128.
    EXPECT_EQ(first->Target(), PieceValue::CreatePieceValueFromGlobalTier(7));
    EXPECT_EQ(first->Target().PieceValueString(), "128");
    ASSERT_TRUE(first->ShooterData().has_value());
    ASSERT_EQ(first->ShooterData()->GetNumPieces(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(first->ShooterData()->GetShooterPieceData(i).GetTierGlobal(), 3 + i);
    ASSERT_NE(first->TargetPiece(), nullptr);
    EXPECT_EQ(first->TargetPiece()->CurrentState(), S::TARGET);

    // The first board stands at the origin; the next one is one board height plus the hole lower.
    const float holeLength = s.settings->GameData().VisualLevelData().holeLength;
    EXPECT_EQ(first->GetLevelPos(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(first->LevelSize(), s.config.wallHeight + s.config.baseDepth + holeLength);
    EXPECT_EQ(second->GetLevelPos(), first->GetNextLevelPos());
    EXPECT_FLOAT_EQ(second->LevelSize(), first->LevelSize());
    EXPECT_EQ(s.levels->NextPos(), second->GetNextLevelPos());
    EXPECT_EQ(s.levels->GetCurrentLevel(), first);
    EXPECT_EQ(s.levels->GetGoToLevel(), first);
    EXPECT_EQ(s.manager->StartOrder(), 3) << "the first board sets the pieces manager's start tier";

    // Only the first board's top hole is there; nothing plays before the start.
    EXPECT_TRUE(first->Parts().topHole->ActiveSelf());
    EXPECT_FALSE(second->Parts().topHole->ActiveSelf());
    EXPECT_FALSE(first->Parts().aimingLine->ActiveSelf());
    EXPECT_FALSE(first->IsRunning());
    EXPECT_FALSE(s.manager->CanShoot());

    // No frame runs between this call and the checks, so the second board must take over within
    // the call. With no third board generated, there is no next one to point to.
    s.levels->DestroyLevel(0.0f);
    EXPECT_EQ(s.levels->GetCurrentLevel(), second);
    EXPECT_EQ(s.levels->GetGoToLevel(), second);
    EXPECT_EQ(s.levels->GetNextLevel(), nullptr);
}

TEST_F(LevelTest, WithoutIntroABoardStartsHalfASecondLaterWithItsBridgeShut) {
    auto& s = Start(false);
    Level* level = s.Generate(1, LevelData(1, 4), true);
    // A count instead of a flag, so a callback that fired twice would fail the check below.
    int started = 0;
    level->StartLevel(true, s.persistence, [&] { ++started; });
    Frames(2);
    EXPECT_TRUE(level->BridgeAnimator()->IsInState("Closed"));
    EXPECT_TRUE(level->TopHoleAnimator()->IsInState("Closed"));
    // 0.4 s and the two frames before it stay short of the half second; the further 0.2 s goes
    // past it.
    Seconds(0.4);
    EXPECT_EQ(started, 0);
    Seconds(0.2);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(level->IsRunning());
    EXPECT_TRUE(s.manager->CanShoot());
    EXPECT_TRUE(RunUntil([&] { return level->GetShooter()->CanDoAction(); }, 2.0)) << "the shooter loads";
}

TEST_F(LevelTest, IntroFliesTheTargetBallFromTheHoleAboveIntoItsSlot) {
    auto& s = Start(true);
    Level* level = s.Generate(1, LevelData(1, 4), true);
    Piece* target = level->TargetPiece();
    ASSERT_NE(target, nullptr);
    // Read before StartLevel, because the ball waits here only until the intro begins to move it.
    const glm::vec3 waiting = level->GetLevelTarget()->TargetIntroAnimationTransform()->Position();
    EXPECT_LT(glm::distance(target->GetTransform().Position(), waiting), 1e-4f);
    Frames(1);
    EXPECT_TRUE(level->BridgeAnimator()->IsInState("Opened")) << "open until the target ball has passed";

    bool started = false;
    float nearestToPresentation = 1e9f;
    const glm::vec3 presentation = level->Parts().endLevelAnimTarget->GetTransform().Position();
    level->StartLevel(true, s.persistence, [&] { started = true; });
    // The condition also takes a sample: each time it is evaluated it keeps the smallest distance
    // so far. The ball passes the presentation point in mid-flight, so a look at its final
    // position could not show that it was there.
    ASSERT_TRUE(RunUntil(
        [&] {
            nearestToPresentation =
                std::min(nearestToPresentation, glm::distance(target->GetTransform().Position(), presentation));
            return started;
        },
        6.0));
    EXPECT_LT(nearestToPresentation, 0.05f) << "the ball is shown off on its way";
    EXPECT_LT(glm::distance(target->GetTransform().Position(), level->GetLevelTarget()->GetTransform().Position()), 1e-3f);
    EXPECT_EQ(target->CurrentState(), S::GO_TO_INTRO_LEVEL);
    // The start callback can come before the closing animations have reached their end state, so
    // they get 30 more frames.
    Frames(30);
    EXPECT_TRUE(level->BridgeAnimator()->IsInState("Closed"));
    EXPECT_TRUE(level->TopHoleAnimator()->IsInState("Closed"));
    EXPECT_TRUE(level->IsRunning());
}

TEST_F(LevelTest, WonBoardSendsTheWinnerToTheSlotAndTheRestDownToTheNextBoard) {
    auto& s = Start(false);
    Level* first = s.Generate(1, LevelData(1, 4), true);
    Level* second = s.Generate(2, LevelData(2, 4), false);
    s.Generate(3, LevelData(3, 4), false);
    first->StartLevel(true, s.persistence, {});
    ASSERT_TRUE(RunUntil([&] { return first->GetShooter()->CanDoAction(); }, 2.0));

    // A pile on the first board: the target 32 in the middle, two 2s that the next board (start tier 2)
    // does not keep, an 8 and a 4.
    Piece* winner = s.Ball(5, {0.3f, 0.8f, 0.0f});
    Piece* eight = s.Ball(3, {-2.2f, 0.7f, 0.0f});
    Piece* four = s.Ball(2, {2.4f, 0.7f, 0.0f});
    s.Ball(1, {-1.4f, 2.5f, 0.0f});
    s.Ball(1, {1.6f, 2.5f, 0.0f});
    // The balls need time to fall and settle before they are counted.
    Seconds(1.5);
    ASSERT_EQ(s.persistence->BallsCount(), 6) << "five on the floor and the shooter's";

    const int boardLevel = s.playerData->PlayerProgressionData().CurrentBoardLevel();
    s.Generate(4, LevelData(4, 4), false, true);
    EXPECT_EQ(s.levels->GetGoToLevel(), second);
    Piece* target = first->TargetPiece();
    // Taken before FinishLevel, since the target piece is deactivated during the finish and its
    // position could not be relied on afterwards.
    const glm::vec3 slot = target->GetTransform().Position();
    bool finished = false;
    // The next board's start tier, 2, decides which balls survive: the tier 1 balls go, while
    // tiers 2 and 3 move down.
    first->FinishLevel(second->LevelData().StartTier(), [&] { finished = true; });
    EXPECT_FALSE(first->IsRunning());
    EXPECT_EQ(first->GetShooter()->PieceInShooter(), nullptr) << "the shooter's ball is gone at once";
    EXPECT_EQ(s.playerData->PlayerProgressionData().CurrentBoardLevel(), boardLevel + 1);

    float nearestToSlot = 1e9f;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Samples count only while the winner is active and flying to the end. A position it
            // takes after returning to its pool could otherwise pass for reaching the slot.
            if (winner->GetGameObject().ActiveSelf() && winner->CurrentState() == S::GO_TO_END_LEVEL)
                nearestToSlot = std::min(nearestToSlot, glm::distance(winner->GetTransform().Position(), slot));
            EXPECT_FALSE(first->GetShooter()->IsLoading()) << "no ball loads while the board finishes";
            return finished;
        },
        15.0));
    EXPECT_LT(nearestToSlot, 0.05f) << "the winning ball reached the target slot";
    EXPECT_FALSE(winner->GetGameObject().ActiveSelf()) << "the winner went back to its pool";
    EXPECT_FALSE(target->GetGameObject().ActiveSelf());
    EXPECT_FALSE(first->Parts().levelBottom->ActiveSelf());
    EXPECT_TRUE(first->Parts().levelBottomWithHole->ActiveSelf());

    // The 2s are gone, the 8 and the 4 lie in the second board.
    EXPECT_EQ(Tiers(*s.manager), (std::vector<int>{2, 3}));
    const float bottom = second->GetLevelPos().y;
    // The two balls must lie between the second board's origin and this line, which is set
    // kBoardOffset above its shooter.
    const float top = second->ShooterPosY() + Tierfall::BoardSnapshot::kBoardOffset;
    for (Piece* piece : {eight, four}) {
        const float y = piece->GetTransform().Position().y;
        EXPECT_GT(y, bottom);
        EXPECT_LT(y, top);
        EXPECT_EQ(piece->CurrentState(), S::IDLE);
        // The board generated as number 2 is 1 in the pieces' own numbering.
        EXPECT_EQ(piece->BoardId(), 1);
    }
    EXPECT_TRUE(s.persistence->PiecesOutsideMap().empty());

    // The checks follow without a frame in between, so the current board changes at once even with
    // 3 passed here instead of 0.
    s.levels->DestroyLevel(3.0f);
    EXPECT_EQ(s.levels->GetCurrentLevel(), second);
    EXPECT_EQ(s.levels->GetGoToLevel(), second);
}

}  // namespace
