// The ball's streak: none while the player slides the ball along the shooter's lane, one from the drop on.
#include <gtest/gtest.h>

#include "../../shooter/ShooterFixture.h"
#include "engine/render/TrailRenderer.h"

namespace {

class PieceTrailTest : public shooter_test::ShooterFixture {};

TEST_F(PieceTrailTest, SlidingInTheShooterLeavesNoBandAndTheDropLeavesAStreak) {
    Tierfall::Piece* ball = StartAndWaitForBall();
    ASSERT_NE(ball, nullptr);
    auto* trail = ball->GetComponent<engine::TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    for (int i = 0; i < 10; ++i) {
        shooter->Move({i < 5 ? 0.4f : -0.4f, 0.0f, 0.0f});
        Frames(1);
    }
    EXPECT_FALSE(trail->Emitting());
    EXPECT_EQ(trail->PositionCount(), 0) << "a band along the lane";
    shooter->Shoot();
    Frames(6);
    EXPECT_TRUE(trail->Emitting());
    EXPECT_GT(trail->PositionCount(), 1) << "the falling ball draws its streak";
}

}  // namespace
