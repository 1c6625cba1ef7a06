#include "game/shooter/PhysicsSimulator.h"

#include <optional>

#include "ShooterFixture.h"
#include "engine/physics/PhysicsScene.h"
#include "game/board/PiecePhysics.h"
#include "game/shooter/PhysicsSimulatorObject.h"
#include "game/shooter/PhysicsSimulatorTrajectoryObject.h"
#include "game/shooter/PreviewTrajectory.h"

namespace {

using Tierfall::Piece;

// The shooter board with a resting ball under the shooter, the floor and that ball mirrored into a simulator,
// and the loaded ball predicted as if it were shot now.
class PhysicsSimulatorTest : public shooter_test::ShooterFixture {
protected:
    PhysicsSimulatorTest() {
        simulatorObject = engine::GameObject::Create("Simulator");
        simulator = simulatorObject->AddComponent<Tierfall::PhysicsSimulator>();
        simulator->SetFixedStep(0.02f);  // the real step, so the two runs can be compared step for step
        floor->AddComponent<Tierfall::PhysicsSimulatorObject>();
        resting = Ball(3, {0.0f, 0.5f, 0.0f});
        resting->GetGameObject().AddComponent<Tierfall::PhysicsSimulatorObject>();
        resting->GetGameObject().AddComponent<testing_support::ContactRecorder>();
        Seconds(1.0);  // the resting ball settles
    }

    // The loaded ball gets predicted: its copy is launched with the shot's speed on the board's constraints.
    Tierfall::PhysicsSimulatorTrajectoryObject* Predict(Piece& ball) {
        auto* trajectory = ball.GetGameObject().AddComponent<Tierfall::PhysicsSimulatorTrajectoryObject>();
        const glm::vec3 speed = Tierfall::ShooterPieceData().StartSpeed();
        trajectory->SetSimulateTrajectoryAction([speed](engine::Rigidbody& body) {
            body.SetConstraints(Tierfall::PiecePhysics::BOARD_CONSTRAINTS);
            body.SetVelocity(speed);
        });
        return trajectory;
    }

    engine::GameObject* simulatorObject = nullptr;
    Tierfall::PhysicsSimulator* simulator = nullptr;
    Piece* resting = nullptr;
};

TEST_F(PhysicsSimulatorTest, ThePredictedPathEndsWhereTheRealShotFirstTouches) {
    Piece* ball = StartAndWaitForBall();
    ASSERT_NE(ball, nullptr);
    Tierfall::PhysicsSimulatorTrajectoryObject* trajectory = Predict(*ball);
    auto* preview = ball->GetGameObject().AddComponent<Tierfall::PreviewTrajectory>();
    auto* previewLine = engine::GameObject::Create("Preview")->AddComponent<engine::LineRenderer>();
    preview->SetLineRenderer(previewLine);
    Frames(30);  // the aiming line has settled on the ball below

    ASSERT_EQ(trajectory->SimulatedPositions().size(), 100u) << "2 s in steps of 0.02 s";
    ASSERT_TRUE(trajectory->Collision());
    const int contact = trajectory->FirstContactIndex();
    ASSERT_GE(contact, 0);
    const glm::vec3 predicted = trajectory->SimulatedPositions()[static_cast<size_t>(contact)];
    EXPECT_EQ(previewLine->PositionCount(), 100);
    EXPECT_EQ(previewLine->GetPosition(contact), predicted);
    const float aimedAt = normalLine->GetPosition(normalLine->PositionCount() - 1).y;

    // The real shot: where is the ball at the end of the step in which it first touched, and where is the contact?
    std::optional<glm::vec3> contactPoint;
    std::optional<glm::vec3> landedAt;
    Tierfall::PiecePhysics* physics = ball->GetPiecePhysics();
    physics->OnCollisionOther.Add([&](const engine::Collision& c) {
        if (!contactPoint && c.contactCount > 0) contactPoint = c.contacts[0].point;
    });
    shooter->Shoot();
    for (int i = 0; i < 200 && !landedAt; ++i) {
        Steps(1);
        if (contactPoint) landedAt = ball->GetTransform().Position();
    }
    ASSERT_TRUE(landedAt.has_value());
    EXPECT_NEAR(predicted.y, landedAt->y, 0.1f);
    EXPECT_NEAR(predicted.x, landedAt->x, 0.05f);
    EXPECT_NEAR(aimedAt, contactPoint->y, 0.1f) << "the aiming line ends where the ball touches";
}

TEST_F(PhysicsSimulatorTest, TheSimulationNeverReachesTheMainScene) {
    Piece* ball = StartAndWaitForBall();
    Predict(*ball);
    Frames(2);
    engine::PhysicsScene& main = DefaultScene();
    const int mainBodies = main.BodyCount();
    ASSERT_NE(simulator->SimulatePhysicsScene(), nullptr);
    EXPECT_EQ(simulator->SimulatePhysicsScene()->BodyCount(), 2) << "the resting ball and the predicted one";
    auto* contacts = resting->GetGameObject().GetComponent<testing_support::ContactRecorder>();
    const int enters = contacts->enters;
    const glm::vec3 restingAt = resting->GetTransform().Position();
    const glm::vec3 restingSpeed = resting->GetPiecePhysics()->RigidBody()->Velocity();
    const glm::vec3 ballAt = ball->GetTransform().Position();

    for (int i = 0; i < 5; ++i) simulator->Update();  // each one predicts a fall onto the resting ball
    EXPECT_EQ(resting->GetTransform().Position(), restingAt);
    EXPECT_EQ(resting->GetPiecePhysics()->RigidBody()->Velocity(), restingSpeed);
    EXPECT_EQ(ball->GetTransform().Position(), ballAt);
    EXPECT_EQ(ball->CurrentState(), Tierfall::PieceLogic::States::IN_SHOOTER);
    EXPECT_EQ(contacts->enters, enters);
    EXPECT_EQ(main.BodyCount(), mainBodies);
    EXPECT_TRUE(main.OverlapSphere(ballAt + glm::vec3(0.0f, -3.0f, 0.0f), 0.3f).empty())
        << "no copy is found by the main scene's queries";

    const int scenes = world->Scenes().SceneCount();
    engine::DestroyImmediate(simulatorObject);
    Frames(2);
    EXPECT_EQ(main.BodyCount(), mainBodies) << "no copy moved into the main scene";
    EXPECT_EQ(world->Scenes().SceneCount(), scenes - 1);
    EXPECT_EQ(ball->CurrentState(), Tierfall::PieceLogic::States::IN_SHOOTER);
}

TEST_F(PhysicsSimulatorTest, AnUnsubscribedObjectLeavesTheSimulation) {
    Frames(1);
    ASSERT_EQ(simulator->SimulatedObjects().size(), 2u);
    manager->DestroyPiece(resting, false, false, 0.0f);  // pooled, not destroyed: still mirrored
    engine::DestroyImmediate(resting->GetGameObject().GetComponent<Tierfall::PhysicsSimulatorObject>());
    Frames(1);
    EXPECT_EQ(simulator->SimulatedObjects().size(), 1u);
    EXPECT_EQ(simulator->SimulatePhysicsScene()->BodyCount(), 0);
}

}  // namespace
