/*
 * Drives a death zone with the stay and exit events of three areas and watches its state, its
 * countdown and the report of a loss. In most tests the events are raised by hand, so the time a
 * ball spends in an area is a number of steps or frames and not the outcome of a fall. One test
 * uses a real trigger box and lets the physics raise them. The countdown is tested in physics
 * steps of 0.02 s, the Warning and Danger states after a frame.
 */
#include "game/board/DeathZone.h"

#include "PiecesFixture.h"
#include "game/base/Tags.h"
#include "game/board/TriggerCollidersActions.h"

namespace {

using Tierfall::DeathZone;
using Tierfall::Piece;
using Tierfall::TriggerCollidersActions;
using State = DeathZone::DeathZoneState;

// Holds one zone wired to three areas and records its loss reports. The areas are given no
// collider here, so tests that keep them raise their events themselves.
class DeathZoneTest : public board_test::PiecesFixture {
protected:
    DeathZoneTest() {
        engine::GameObject* board = engine::GameObject::Create("Board");
        dead = engine::GameObject::Create("Dead")->AddComponent<TriggerCollidersActions>();
        danger = engine::GameObject::Create("Danger")->AddComponent<TriggerCollidersActions>();
        warning = engine::GameObject::Create("Warning")->AddComponent<TriggerCollidersActions>();
        zone = board->AddComponent<DeathZone>();
        zone->SetZones(dead, danger, warning);
        zone->OnPieceDeathZone = [this](Piece& piece) {
            // A count and not a flag, so that a second report for the same loss would be noticed.
            ++reports;
            reported = &piece;
        };
        Frames(1);  // components take part in the physics steps from their first frame on
    }

    // The areas' events carry a collider and not a ball, so the tests pass the ball's own death
    // collider, found by the name of its child object.
    static engine::Collider& DeathCollider(Piece* piece) {
        engine::Transform* child = piece->GetTransform().Find("DeathCollider");
        EXPECT_NE(child, nullptr);
        return *child->GetGameObject().GetComponent<engine::Collider>();
    }

    // One physics step in which the given balls stay in the area.
    void StepWith(TriggerCollidersActions* area, std::initializer_list<Piece*> balls) {
        Steps(1);
        // With an empty list the step passes without a stay event, which is how a ball leaving the
        // area is played.
        for (Piece* ball : balls) area->TriggerStay.Invoke(*area, DeathCollider(ball));
    }

    // A ball at rest on a floor: its body sleeps and it is IDLE.
    Piece* RestingBall(float x) {
        Piece* piece = Ball(1, {x, 0.5f, 0.0f});
        // Waits at most 600 steps, 12 s, for the body to fall asleep. The caller must have made a
        // floor at height 0 first, or the ball keeps falling.
        for (int i = 0; i < 600 && !piece->IdlePhysics(); ++i) Steps(1);
        EXPECT_TRUE(piece->IdlePhysics());
        return piece;
    }

    TriggerCollidersActions* dead = nullptr;
    TriggerCollidersActions* danger = nullptr;
    TriggerCollidersActions* warning = nullptr;
    DeathZone* zone = nullptr;
    int reports = 0;
    Piece* reported = nullptr;
};

TEST_F(DeathZoneTest, TwoSecondsInTheDeadAreaKillTheBoardOnce) {
    Piece* ball = Ball(1, {0.0f, 50.0f, 0.0f});
    int steps = 0;
    // The limit ends the loop if the zone never reaches Dead, so a failure shows in the checks and
    // does not hang the test.
    while (zone->State() != State::Dead && steps < 200) {
        StepWith(dead, {ball});
        ++steps;
    }
    // 2 s at 0.02 s a step is 100 steps, with one more allowed.
    EXPECT_GE(steps, 100);
    EXPECT_LE(steps, 101);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(reported, ball);
    for (int i = 0; i < 200; ++i) StepWith(dead, {ball});
    EXPECT_EQ(reports, 1) << "Dead holds until the zone is reset";
    zone->ResetDeathZone();
    EXPECT_EQ(zone->State(), State::Good);
}

TEST_F(DeathZoneTest, OneEmptyStepRestartsTheCountdownAndMoreBallsDoNotSpeedItUp) {
    Piece* a = Ball(1, {0.0f, 50.0f, 0.0f});
    Piece* b = Ball(1, {3.0f, 50.0f, 0.0f});
    // Two balls are inside throughout. If each ball counted for itself, the 2 s would be used up
    // after 50 steps.
    for (int i = 0; i < 95; ++i) StepWith(dead, {a, b});  // 1.9 s
    EXPECT_NEAR(zone->CurrentDeathTime(), 0.1f, 1e-3f);
    StepWith(dead, {});
    // The empty step put the countdown back to 2 s, and this one takes the first 0.02 s off it
    // again.
    StepWith(dead, {a});
    EXPECT_NEAR(zone->CurrentDeathTime(), 2.0f - 0.02f, 1e-4f);
    // Together with the step above this makes 98 steps, or 1.96 s, just short of a loss.
    for (int i = 0; i < 97; ++i) StepWith(dead, {a, b});
    EXPECT_NE(zone->State(), State::Dead);
    EXPECT_EQ(reports, 0);
}

TEST_F(DeathZoneTest, OnlyIdleBallsCount) {
    Piece* shot = Ball(1, {0.0f, 50.0f, 0.0f});
    shot->InShooter();
    shot->Shoot({0.0f, -1.0f, 0.0f});
    // 3 s in the area would be enough for a loss, but a ball that was shot and has not come to
    // rest is not IDLE, so the countdown stays full.
    for (int i = 0; i < 150; ++i) StepWith(dead, {shot});
    EXPECT_EQ(zone->State(), State::Good);
    EXPECT_FLOAT_EQ(zone->CurrentDeathTime(), zone->DeathTime());
}

TEST_F(DeathZoneTest, TheStateFollowsTheRestingBallsInTheAreas) {
    engine::GameObject* floor = Floor(0.0f, Tierfall::Layers::BORDER_INT);
    floor->SetTag(Tierfall::Tags::BORDER);
    Piece* rolling = Ball(1, {-6.0f, 3.0f, 0.0f});
    danger->TriggerStay.Invoke(*danger, DeathCollider(rolling));
    Frames(1);
    EXPECT_EQ(zone->State(), State::Good) << "a ball still moving does not count";

    Piece* a = RestingBall(0.0f);
    warning->TriggerStay.Invoke(*warning, DeathCollider(a));
    Frames(1);
    EXPECT_EQ(zone->State(), State::Warning);

    danger->TriggerStay.Invoke(*danger, DeathCollider(a));
    Frames(1);
    EXPECT_EQ(zone->State(), State::Danger);

    // No new warning event is sent. The ball is still remembered in the warning area from before,
    // so leaving the danger area falls back to Warning and not to Good.
    danger->TriggerExit.Invoke(*danger, DeathCollider(a));
    Frames(1);
    EXPECT_EQ(zone->State(), State::Warning);

    danger->TriggerStay.Invoke(*danger, DeathCollider(a));
    zone->ShowTutorial(true);
    Frames(1);
    EXPECT_EQ(zone->State(), State::Warning) << "the tutorial holds the state";
    zone->ShowTutorial(false);

    manager->DestroyPiece(a, false, false, 0.0f);
    // Without this call the zone would have to learn in some other way that the ball is gone, as
    // the test raises no exit event for it.
    zone->RemovePieceFromDeathZone(a);
    Frames(1);
    EXPECT_EQ(zone->State(), State::Good);
}

// The areas as the board builds them: trigger boxes that only the balls' death colliders meet.
TEST_F(DeathZoneTest, ARestingBallInsideTheRealDeadAreaLosesTheBoard) {
    engine::GameObject* floor = Floor(0.0f, Tierfall::Layers::BORDER_INT);
    floor->SetTag(Tierfall::Tags::BORDER);
    engine::GameObject* area = Box("DeadArea", {0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 4.0f}, Tierfall::Layers::DEATH_ZONE_INT);
    area->GetComponent<engine::Collider>()->SetIsTrigger(true);
    auto* realDead = area->AddComponent<TriggerCollidersActions>();
    // Wiring the zone again gives the dead role to the real area and leaves the other two as they
    // were.
    zone->SetZones(realDead, danger, warning);

    Piece* ball = Ball(1, {0.0f, 0.5f, 0.0f});
    // One second is under the 2 s limit, and the 1.5 s that follow carry the total past it.
    Seconds(1.0);
    EXPECT_EQ(reports, 0);
    Seconds(1.5);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(reported, ball);
    EXPECT_EQ(zone->State(), State::Dead);
}

// A board that waits for its turn takes the balls of the board above; none of them may lose it. Once open,
// the grace time passes before the count starts, and a revive's reset grants it again.
TEST_F(DeathZoneTest, AClosedBoardAndItsGraceTimeDoNotCount) {
    Piece* ball = Ball(1, {0.0f, 50.0f, 0.0f});
    zone->SetGraceTime(1.0f);
    zone->Close();
    for (int i = 0; i < 300; ++i) StepWith(dead, {ball});  // 6 s
    EXPECT_EQ(reports, 0);
    EXPECT_FLOAT_EQ(zone->CurrentDeathTime(), zone->DeathTime());

    zone->Open();
    // 49 steps are 0.98 s, just inside the 1 s of grace.
    for (int i = 0; i < 49; ++i) StepWith(dead, {ball});
    EXPECT_TRUE(zone->Sheltered());
    EXPECT_FLOAT_EQ(zone->CurrentDeathTime(), zone->DeathTime()) << "the grace time does not eat into the count";
    int steps = 0;
    while (reports == 0 && steps < 300) {
        StepWith(dead, {ball});
        ++steps;
    }
    EXPECT_GE(steps, 100) << "the full death time runs after the grace time";
    EXPECT_LE(steps, 102);
    EXPECT_EQ(reports, 1);

    // The zone is Dead at this point and would report nothing more without the reset.
    zone->ResetDeathZone();
    EXPECT_TRUE(zone->Sheltered());
    for (int i = 0; i < 140; ++i) StepWith(dead, {ball});  // 2.8 s: inside grace plus death time
    EXPECT_EQ(reports, 1);
    // These bring the time since the reset to 3.2 s, past the 1 s of grace plus the 2 s of death
    // time.
    for (int i = 0; i < 20; ++i) StepWith(dead, {ball});
    EXPECT_EQ(reports, 2);
}

}  // namespace
