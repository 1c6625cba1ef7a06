#include "game/shooter/AimingLine.h"

#include "ShooterFixture.h"
#include "engine/physics/Collider.h"
#include "game/board/render/PieceRenderer.h"

namespace {

using Tierfall::Piece;

class AimingLineTest : public shooter_test::ShooterFixture {
protected:
    float EndY() const { return normalLine->GetPosition(normalLine->PositionCount() - 1).y; }
};

TEST_F(AimingLineTest, ItShowsElevenUnitsDownWhileAppearingThenEndsOnWhatLiesBelow) {
    aimingLine->SetVertexDensity(4);
    Piece* ball = StartAndWaitForBall();
    ASSERT_NE(ball, nullptr);
    Frames(1);
    ASSERT_TRUE(aimingLine->GetGameObject().ActiveSelf());
    EXPECT_FALSE(aimingLine->FollowsBoard());
    ASSERT_EQ(normalLine->PositionCount(), 6);
    EXPECT_NEAR(normalLine->GetPosition(0).y, kShooterY, 1e-4f);
    EXPECT_NEAR(EndY(), kShooterY - 11.0f, 1e-4f);
    EXPECT_NEAR(normalLine->GetPosition(1).y, kShooterY - 11.0f / 5.0f, 1e-4f) << "evenly spaced";

    Seconds(0.45);
    EXPECT_TRUE(aimingLine->FollowsBoard());
    EXPECT_NEAR(EndY(), 0.0f, 1e-3f) << "the floor below";

    Piece* below = Ball(3, {0.0f, 3.0f, 0.0f});
    below->GetPiecePhysics()->RigidBody()->SetIsKinematic(true);
    const float top = 3.0f + below->GetPiecePhysics()->GetCollider()->GetBounds().extents.y;
    Frames(3);
    EXPECT_NEAR(EndY(), top, 0.02f) << "the ball below";

    // Nothing of the asked layers below: the line keeps its last points.
    floor->GetComponent<engine::Collider>()->SetEnabled(false);
    shooter->Move({3.0f, 0.0f, 0.0f});
    Frames(3);
    EXPECT_NEAR(EndY(), top, 0.02f);
    EXPECT_NEAR(normalLine->GetPosition(0).x, 0.0f, 1e-4f);
}

TEST_F(AimingLineTest, TheNormalLookTakesTheBallsColourAndKeepsItsOwnAlpha) {
    Piece* ball = StartAndWaitForBall();
    ASSERT_NE(ball, nullptr);
    Frames(1);
    const glm::vec4 colour = ball->GetPieceRenderer()->GetParticlesLogicColor();
    const engine::Gradient& gradient = normalLine->ColorGradient();
    ASSERT_EQ(gradient.ColorKeys().size(), 2u);
    for (const auto& key : gradient.ColorKeys()) EXPECT_EQ(key.color, glm::vec3(colour));
    EXPECT_FLOAT_EQ(gradient.Evaluate(1.0f).a, 0.25f);
    EXPECT_TRUE(normalLine->Enabled());
    EXPECT_FALSE(boosterLine->Enabled());

    shooter->Shoot();
    EXPECT_FALSE(aimingLine->GetGameObject().ActiveSelf()) << "hidden once the ball is gone";
}

TEST_F(AimingLineTest, ChangingTheOffsetScrollsTheColourKeysAndWrapsThem) {
    normalLine->SetColorGradient(engine::Gradient({{glm::vec3(1, 0, 0), 0.0f}, {glm::vec3(0, 0, 1), 0.5f}}, {}));
    aimingLine->GetGameObject().SetActive(true);
    aimingLine->SetColorGradientOffset(0.75f);
    aimingLine->UpdateAimingLine();
    const auto& keys = normalLine->ColorGradient().ColorKeys();
    ASSERT_EQ(keys.size(), 2u);
    // Sorted by time: blue moved from 0.5 to 0.25 (wrapped), red from 0 to 0.75.
    EXPECT_FLOAT_EQ(keys[0].time, 0.25f);
    EXPECT_EQ(keys[0].color, glm::vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(keys[1].time, 0.75f);
    aimingLine->UpdateAimingLine();
    EXPECT_FLOAT_EQ(normalLine->ColorGradient().ColorKeys()[0].time, 0.25f) << "applied once per change";
}

}  // namespace
