/*
 * Drives the state record of a ball directly, with no scene or physics around it. State calls move
 * the current state into the last one, the tests then read both, and new records draw their
 * numbers from one shared counter.
 */
#include "game/board/PieceLogic.h"

#include <gtest/gtest.h>

namespace {

using Tierfall::PieceLogic;
using S = PieceLogic::States;

TEST(PieceLogic, EveryChangeRemembersThePreviousStateEvenWhenUnchanged) {
    PieceLogic logic{Tierfall::PieceValue()};
    EXPECT_EQ(logic.CurrentState(), S::IDLE);
    logic.Shoot();
    // This second call pushes IDLE out of the record, as current and last now both hold the shot
    // state.
    logic.Shoot();
    EXPECT_EQ(logic.CurrentState(), S::FALLING_AFTER_SHOOT);
    EXPECT_EQ(logic.LastState(), S::FALLING_AFTER_SHOOT);
    EXPECT_TRUE(logic.WasFalling());
    logic.Idle();
    EXPECT_TRUE(logic.IsIdle());
    EXPECT_TRUE(logic.WasFalling());
}

TEST(PieceLogic, GoToNewLevelLeavesABallFlyingToTheEndOfItsLevel) {
    PieceLogic logic{Tierfall::PieceValue()};
    logic.GoToEndLevel();
    logic.GoToNewLevel();
    EXPECT_EQ(logic.CurrentState(), S::GO_TO_END_LEVEL);
    EXPECT_FALSE(logic.GoToNewLevelState());

    logic.Idle();
    logic.GoToNewLevel();
    logic.Idle();
    EXPECT_TRUE(logic.GoToNewLevelState()) << "the last state still counts";
}

TEST(PieceLogic, SerialNumbersGrowAcrossRecords) {
    PieceLogic a{Tierfall::PieceValue()};
    PieceLogic b{Tierfall::PieceValue()};
    // A relative check, because other tests may already have advanced the counter.
    EXPECT_EQ(b.PieceId(), a.PieceId() + 1);
    EXPECT_EQ(PieceLogic::NextPieceId, b.PieceId() + 1);
}

}  // namespace
