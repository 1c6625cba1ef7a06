/*
 * Holds the physics of a ball to its stages of life: layer, kinematic flag, gravity, collider and
 * constraints. The tests call the ball's state methods and then read the body through its physics
 * object. Drops and rotation limits are also followed over frames, so those tests step the clock
 * after moving the ball or changing its velocity. Several of them turn gravity off so that only
 * the test moves the ball.
 */
#include "game/board/PiecePhysics.h"

#include <functional>

#include "PiecesFixture.h"
#include "game/board/PieceBehaviors.h"
#include "game/board/PieceLimitRotationBehavior.h"

namespace {

using Tierfall::Piece;
using Tierfall::PiecePhysics;
using S = Tierfall::PieceLogic::States;
using RC = engine::RigidbodyConstraints;

// One reading of a ball's physics, used both for the expected row and for the measured one. The
// constraints are raw flags: 8 freezes the Z position, and -3 has every bit set except the one
// worth 2.
struct PhysicsSetUp {
    int layer;
    bool kinematic;
    bool gravity;
    bool collider;
    int constraints;
};

// Copies the values out, so the result does not follow later changes of the ball. The ball must
// already have a physics object with a body and a collider, as the pointers are followed directly.
PhysicsSetUp Read(Piece& piece) {
    PiecePhysics& physics = *piece.GetPiecePhysics();
    engine::Rigidbody& rb = *physics.RigidBody();
    return {piece.GetGameObject().Layer(), rb.IsKinematic(), rb.UseGravity(), physics.GetCollider()->Enabled(),
            static_cast<int>(rb.Constraints())};
}

class PiecePhysicsTest : public board_test::PiecesFixture {};

TEST_F(PiecePhysicsTest, EachLifeMomentGetsItsPhysicsSetUp) {
    struct Case {
        const char* name;
        std::function<void(Piece&)> drive;
        S state;
        PhysicsSetUp expected;
    };
    // In the row after contact, Idle is called on the physics object alone: the layer returns from
    // 12 to 16 while the state record still says FALLING_AFTER_SHOOT.
    const Case cases[] = {
        {"created", [](Piece&) {}, S::IDLE, {16, false, true, true, 8}},
        {"in shooter", [](Piece& p) { p.InShooter(); }, S::IN_SHOOTER, {12, true, false, true, -3}},
        {"shot keeps the shooter layer", [](Piece& p) { p.InShooter(); p.Shoot({0, -5, 0}); },
         S::FALLING_AFTER_SHOOT, {12, false, true, true, 8}},
        {"idle after contact", [](Piece& p) { p.InShooter(); p.Shoot({0, -5, 0}); p.GetPiecePhysics()->Idle(); },
         S::FALLING_AFTER_SHOOT, {16, false, true, true, 8}},
        {"target", [](Piece& p) { p.InTarget(); }, S::TARGET, {16, true, true, false, 8}},
        {"end level", [](Piece& p) { p.GoToEndLevel(); }, S::GO_TO_END_LEVEL, {16, true, false, false, 8}},
        {"intro level", [](Piece& p) { p.GoToIntroLevel(); }, S::GO_TO_INTRO_LEVEL, {16, true, false, false, 8}},
        {"removed", [](Piece& p) { p.RemovePiece(0.0f); }, S::DISAPPEAR, {16, true, false, false, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Piece* piece = Ball(1, {0, 5, 0});
        ASSERT_NE(piece, nullptr);
        c.drive(*piece);
        const PhysicsSetUp s = Read(*piece);
        EXPECT_EQ(piece->CurrentState(), c.state);
        EXPECT_EQ(s.layer, c.expected.layer);
        EXPECT_EQ(s.kinematic, c.expected.kinematic);
        EXPECT_EQ(s.gravity, c.expected.gravity);
        EXPECT_EQ(s.collider, c.expected.collider);
        EXPECT_EQ(s.constraints, c.expected.constraints);
        manager->DestroyPiece(piece, false, false, 0.0f);
    }
}

TEST_F(PiecePhysicsTest, KinematicBodiesUseSpeculativeDetectionAndDynamicOnesContinuous) {
    Piece* piece = Ball(1);
    engine::Rigidbody& rb = *piece->GetPiecePhysics()->RigidBody();
    EXPECT_EQ(rb.GetCollisionDetectionMode(), engine::CollisionDetectionMode::Continuous);
    piece->InShooter();
    EXPECT_EQ(rb.GetCollisionDetectionMode(), engine::CollisionDetectionMode::ContinuousSpeculative);
}

TEST_F(PiecePhysicsTest, FreezingRotationAddsAndRemovesOnlyTheRotationFlags) {
    PiecePhysics& physics = *Ball(1)->GetPiecePhysics();
    physics.FreezeRotation(true);
    // 8 | 112 is 120: the Z position flag has to survive beside the rotation flags, and taking
    // those away must leave 8 alone.
    EXPECT_EQ(static_cast<int>(physics.RigidBody()->Constraints()), 8 | 112);
    physics.FreezeRotation(false);
    EXPECT_EQ(physics.RigidBody()->Constraints(), RC::FreezePositionZ);
}

TEST_F(PiecePhysicsTest, ShotSpeedIsAVelocityChangeAndTheThresholdIsInclusive) {
    Piece* piece = Ball(1, {0, 10, 0});
    piece->InShooter();
    piece->Shoot({0.0f, -4.0f, 0.0f});
    PiecePhysics& physics = *piece->GetPiecePhysics();
    // Measured before any step, so gravity has added nothing to the shot. The measured value
    // rather than 4 goes into the threshold check, where a rounding error could otherwise decide
    // whether equal counts.
    const float speed = glm::length(physics.RigidBody()->Velocity());
    EXPECT_NEAR(speed, 4.0f, 1e-4f);
    EXPECT_TRUE(physics.IsVelocityBiggerThan(speed));
    EXPECT_FALSE(physics.IsVelocityBiggerThan(speed + 0.01f));
}

// The drop to the next board: over the opening the ball loses its collider and may only fall; below the
// next level's height it gets both back. Gravity is 0 here so that the test places the ball by hand.
TEST_F(PiecePhysicsTest, DropThroughTheOpeningAndArrivalBelowTheNextLevel) {
    engine::Physics::SetGravity(glm::vec3(0.0f));
    Piece* over = Ball(1, {0.5f, 10.0f, 0.0f});
    Piece* aside = Ball(1, {1.0f, 10.0f, 0.0f});
    over->GoToNextLevel(2.0f);
    aside->GoToNextLevel(2.0f);
    EXPECT_EQ(over->CurrentState(), S::GO_TO_NEW_LEVEL);
    EXPECT_FALSE(over->GetPiecePhysics()->GetCollider()->Enabled());
    // 10 is 8 + 2: one more flag joins the Z position, which leaves the ball only its fall.
    EXPECT_EQ(static_cast<int>(over->GetPiecePhysics()->RigidBody()->Constraints()), 10);
    EXPECT_TRUE(aside->GetPiecePhysics()->GetCollider()->Enabled()) << "|x| = 1 is not over the opening";

    over->GetTransform().SetPosition({0.5f, 2.0f, 0.0f});  // exactly at the height counts as arrived
    // Gives the drop one frame to notice the new height before the body is read.
    Frames(1);
    EXPECT_TRUE(over->GetPiecePhysics()->GetCollider()->Enabled());
    EXPECT_EQ(over->GetPiecePhysics()->RigidBody()->Constraints(), RC::FreezePositionZ);
    EXPECT_FALSE(over->GetPiecePhysics()->IsGoingToNewLevel());
}

TEST_F(PiecePhysicsTest, RemovePhysicsStopsTheDrop) {
    engine::Physics::SetGravity(glm::vec3(0.0f));
    Piece* piece = Ball(1, {0.0f, 10.0f, 0.0f});
    piece->GoToNextLevel(2.0f);
    piece->GetPiecePhysics()->RemovePhysics();
    EXPECT_FALSE(piece->GetPiecePhysics()->IsGoingToNewLevel());
    // This is below the target height of 2, where a drop still under way would switch the collider
    // back on; the frames give it the chance to do so.
    piece->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    Frames(2);
    EXPECT_TRUE(piece->GetPiecePhysics()->RigidBody()->IsKinematic());
    EXPECT_FALSE(piece->GetPiecePhysics()->GetCollider()->Enabled());
}

TEST_F(PiecePhysicsTest, GoToNextLevelOnAnEndLevelBallKeepsItsStateButRecordsTheBoard) {
    Piece* piece = Ball(1, {0.0f, 10.0f, 0.0f});
    piece->SetBoardId(3);
    piece->GoToEndLevel();
    // The record refuses to leave GO_TO_END_LEVEL, but the rest of the call still takes effect:
    // the present board, 3, becomes the last board and the drop begins.
    piece->GoToNextLevel(2.0f);
    EXPECT_EQ(piece->CurrentState(), S::GO_TO_END_LEVEL);
    EXPECT_EQ(piece->LastBoardId(), 3);
    EXPECT_TRUE(piece->GetPiecePhysics()->IsGoingToNewLevel());
}

TEST_F(PiecePhysicsTest, BoundingSphereRadiusFollowsTheScale) {
    Piece* piece = Ball(1);
    piece->SetPieceScale(glm::vec3(2.0f));
    EXPECT_NEAR(piece->GetPiecePhysics()->BoundingSphereRadius(), Tierfall::PieceSkin::MESH_RADIUS * 2.0f, 1e-5f);
}

TEST_F(PiecePhysicsTest, RotationLimitsSetUpTheJointAndSlowBallsStopTurning) {
    using Motion = engine::ConfigurableJointMotion;
    engine::Physics::SetGravity(glm::vec3(0.0f));
    Piece* piece = Ball(1);
    PiecePhysics& physics = *piece->GetPiecePhysics();
    Tierfall::LimitRotationPieceData limits;
    // Only Z is set here; X and Y keep their defaults, which must also count as zero angles for
    // the locks below.
    limits._z = {0.0f, 0.0f};
    physics.SetLimitRotationOverride(true, limits);
    // Every ball template carries the behaviour and its joint.
    auto* behavior = piece->GetPieceBehaviors()->GetPieceBehavior<Tierfall::PieceLimitRotationBehavior>();
    ASSERT_NE(behavior, nullptr);
    behavior->Refresh();
    engine::ConfigurableJoint* joint = behavior->Joint();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->AngularXMotion(), Motion::Locked) << "a zero angle locks the axis";
    EXPECT_EQ(joint->AngularYMotion(), Motion::Locked);
    EXPECT_EQ(joint->AngularZMotion(), Motion::Locked);

    // Each pair is an angle and a bounciness. X has separate low and high ends, so 30 becomes -30
    // to 30, while Z takes its 15 as a single limit. Y is left alone and stays locked.
    limits._x = {30.0f, 0.2f};
    limits._z = {15.0f, 0.0f};
    limits._activateVelocityToRotate = true;
    limits._minVelocityToRotate = 0.5f;
    physics.SetLimitRotationOverride(true, limits);
    physics.SetMinVelocityForRotation(true);
    behavior->Refresh();
    EXPECT_EQ(joint->AngularXMotion(), Motion::Limited);
    EXPECT_FLOAT_EQ(joint->LowAngularXLimit().limit, -30.0f);
    EXPECT_FLOAT_EQ(joint->HighAngularXLimit().limit, 30.0f);
    EXPECT_FLOAT_EQ(joint->HighAngularXLimit().bounciness, 0.2f);
    EXPECT_EQ(joint->AngularYMotion(), Motion::Locked);
    EXPECT_EQ(joint->AngularZMotion(), Motion::Limited);
    EXPECT_FLOAT_EQ(joint->AngularZLimit().limit, 15.0f);

    // With gravity off the ball rests at speed 0, below the minimum of 0.5, so this frame adds the
    // rotation flags. The speed of 2 set below lifts them again in the next one.
    Frames(1);
    EXPECT_EQ(static_cast<int>(physics.RigidBody()->Constraints()), 8 | 112) << "a resting ball stops turning";
    physics.RigidBody()->SetVelocity({2.0f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(physics.RigidBody()->Constraints(), RC::FreezePositionZ);
}

}  // namespace
