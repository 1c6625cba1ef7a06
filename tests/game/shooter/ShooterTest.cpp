/*
 * Runs the real shooter against the pieces manager and physics, from loading a ball through moving
 * and launching it to its landing and the next load. Two tests go through scripted input and the
 * driver, which adds a frame between release and launch; the others call the shooter directly and
 * can check its state at once. Engine time is advanced in frames, seconds or physics steps, so the
 * loading delays are measured in simulated time. Most expectations rest on the fixture's bag of
 * global tiers 3 to 6: a tier outside that range can't have been drawn.
 */
#include "game/shooter/Shooter.h"

#include <set>

#include "ShooterFixture.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/board/render/PieceRenderer.h"

namespace {

using Tierfall::Piece;
using Tierfall::PieceValue;
using S = Tierfall::PieceLogic::States;

// At gives pixels for the 540 by 960 screen the fixture sets, so both sizes have to change
// together.
class ShooterTest : public shooter_test::ShooterFixture {
protected:
    // Screen pixels of a fraction of the screen.
    static glm::vec2 At(float fx, float fy) { return {540.0f * fx, 960.0f * fy}; }
};

TEST_F(ShooterTest, PressDragAndReleaseSlideTheBallWithinTheLaneAndShootOnce) {
    Piece* ball = StartAndWaitForBall();
    ASSERT_NE(ball, nullptr);
    Frames(2);
    // Taken from the loaded ball, since the limit depends on the width of its collider.
    const float limit = LaneLimit(*ball);

    // Half a screen to the right is 10 world units with the driver's scale: far past the lane.
    Script().Press(At(0.5f, 0.5f));
    Frames(1);
    Script().MoveTo(At(0.55f, 0.5f));  // arms the reading only
    Frames(1);
    EXPECT_FLOAT_EQ(ball->GetTransform().Position().x, 0.0f) << "the first move report moves nothing";
    Script().MoveTo(At(0.6f, 0.5f));
    Frames(1);
    EXPECT_NEAR(ball->GetTransform().Position().x, 1.0f, 1e-4f) << "a tenth of the screen is 2 units / 2";
    // Moves on to 0.7, 0.8, 0.9 and 1.0 of the width. That asks for far more than the lane holds,
    // so the ball has to stop exactly at the limit and not overshoot it.
    for (int i = 1; i <= 4; ++i) {
        Script().MoveTo(At(0.6f + 0.1f * i, 0.5f));
        Frames(1);
    }
    EXPECT_NEAR(ball->GetTransform().Position().x, limit, 1e-4f);
    EXPECT_NEAR(shooter->GetTransform().Position().x, limit, 1e-4f) << "the shooter follows its ball";
    EXPECT_EQ(ShotsInLevel(), 0);

    Script().Release(At(1.0f, 0.5f));
    // The release is read in one frame and fired in the next; the third leaves a margin.
    Frames(3);
    EXPECT_EQ(ShotsInLevel(), 1);
    ASSERT_EQ(recorder.shots.size(), 1u);
    // The event must carry the place of launch, which is the clamped one and not where the finger
    // was.
    EXPECT_NEAR(recorder.shots[0].Position.x, limit, 1e-4f);
    EXPECT_EQ(shooter->LastPiece(), ball);
    EXPECT_NE(ball->CurrentState(), S::IN_SHOOTER);

    Script().MoveTo(At(0.0f, 0.5f));  // a finger that is no longer down
    // A full second, so that a release reported twice, or a late move taken for a new press, would
    // show up as a second shot.
    Frames(60);
    EXPECT_EQ(ShotsInLevel(), 1) << "one release, one shot";
}

TEST_F(ShooterTest, ArrowKeysSlideTheBallAndSpaceShootsIt) {
    Piece* ball = StartAndWaitForBall();
    ASSERT_NE(ball, nullptr);
    Script().KeyDown(engine::KeyCode::LeftArrow);
    Frames(4);
    Script().KeyUp(engine::KeyCode::LeftArrow);
    Frames(2);
    // The keys' speed in world units per second, for 4 frames of 1/60 s.
    const float expected = -4.0f / 60.0f * input->KeyboardSpeed();
    // The lane may end before the keys' full travel. The larger of the two negative numbers is the
    // shorter way: with travel -0.8 and limit 2.5 it is -0.8, with travel -3 it is -2.5.
    EXPECT_NEAR(ball->GetTransform().Position().x, std::max(expected, -LaneLimit(*ball)), 1e-3f);
    const float before = ball->GetTransform().Position().x;
    Script().KeyDown(engine::KeyCode::RightArrow);
    Frames(1);
    Script().KeyUp(engine::KeyCode::RightArrow);
    Frames(2);
    // Only the direction is checked here, which holds even if the ball had reached the left end of
    // the lane.
    EXPECT_GT(ball->GetTransform().Position().x, before);

    Script().KeyPress(engine::KeyCode::Space);
    // Space takes the same path as a release, including the driver's one-frame delay.
    Frames(3);
    EXPECT_EQ(ShotsInLevel(), 1);
    EXPECT_EQ(shooter->LastPiece(), ball);
}

// Uses its own start speed of 6, so the expected velocity doesn't depend on the default
// configuration. Shoot is called directly, which lets the change of state, the kinematic flag and
// gravity be checked before any time passes.
TEST_F(ShooterTest, TheShotBallFallsFreelyAtTheStartSpeedUntilItLandsThenRests) {
    Tierfall::ShooterPieceData tuning;
    tuning._shootSpeed = 6.0f;
    settings->GameData().SetShooterData(tuning);
    // The shooter already woke in the fixture's constructor with the old settings, so without this
    // second call the new speed would not reach it.
    shooter->Awake();  // takes the configuration again
    Piece* ball = StartAndWaitForBall();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->CurrentState(), S::IN_SHOOTER);
    EXPECT_EQ(ball->GetGameObject().Layer(), Tierfall::Layers::PIECE_SHOOTER_INT);

    shooter->Shoot();
    EXPECT_EQ(ball->CurrentState(), S::FALLING_AFTER_SHOOT);
    EXPECT_EQ(shooter->PieceInShooter(), nullptr);
    engine::Rigidbody& body = *ball->GetPiecePhysics()->RigidBody();
    EXPECT_FALSE(body.IsKinematic());
    EXPECT_TRUE(body.UseGravity());
    // One step only, because each further step adds more gravity. With a gravity of -9.81, for
    // example, the result is -6 - 9.81 * 0.02 = -6.196.
    Steps(1);
    // One physics step after the launch: the start speed plus one step of gravity.
    EXPECT_NEAR(body.Velocity().y, -6.0f + engine::Physics::Gravity().y * 0.02f, 0.02f);
    EXPECT_NEAR(body.Velocity().x, 0.0f, 1e-4f);

    // From a height of 10 at speed 6 the fall takes about 0.94 s under a gravity of 9.81, so 1.5 s
    // also leaves time to come to rest.
    Seconds(1.5);
    EXPECT_EQ(ball->CurrentState(), S::IDLE) << "landed on the border below";
    EXPECT_EQ(ball->GetGameObject().Layer(), Tierfall::Layers::PIECE_INT);
}

// Separates the two delays: the board's first ball ignores the spawn delay, while later ones need
// 0.1 s to be created plus the spawn delay before they can be shot.
TEST_F(ShooterTest, TheNextBallComesFromTheBagAfterTheSpawnDelayAndEarlyShotsDoNothing) {
    shooter->SetSpawnDelay(0.5f);
    const double start = engine::Time::CurrentTime();
    Piece* first = StartAndWaitForBall();
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(engine::Time::CurrentTime() - start, 0.1, 0.04) << "the first ball of a board after 0.1 s";

    shooter->Shoot();
    const double shotAt = engine::Time::CurrentTime();
    EXPECT_EQ(ShotsInLevel(), 1);
    Frames(1);
    ASSERT_TRUE(shooter->IsLoading());
    // Requests while the next ball loads (it is created, invisible, after 0.1 s) launch nothing.
    for (int i = 0; i < 30; ++i) {
        shooter->Shoot();
        Frames(1);
    }
    EXPECT_EQ(ShotsInLevel(), 1);
    Piece* next = WaitForReadyBall();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);
    // 0.1 s until the ball is created plus the 0.5 s spawn delay set above.
    EXPECT_NEAR(engine::Time::CurrentTime() - shotAt, 0.6, 0.04);
    // The launched ball and the new one; a request that started another load would add a third.
    EXPECT_EQ(manager->GetPieces().size(), 2u) << "one load, however many requests";
    EXPECT_TRUE(next->GetPieceRenderer()->GetGameObject().ActiveSelf());

    // Every draw is one of the board's four bag values, and all of them come up.
    std::set<int> tiers;
    // Were the draws equal and independent, 40 of them would miss one of the four values about 4
    // times in 100,000 runs.
    for (int i = 0; i < 40; ++i) {
        shooter->Shoot();
        Piece* ball = WaitForReadyBall();
        ASSERT_NE(ball, nullptr);
        tiers.insert(ball->PieceValue()->GetTierGlobal());
    }
    EXPECT_EQ(tiers, (std::set<int>{3, 4, 5, 6}));
}

TEST_F(ShooterTest, ALoadingBallIsInvisibleAndCanBeSlidButNotShot) {
    shooter->SetSpawnDelay(0.5f);
    StartAndWaitForBall();
    shooter->Shoot();
    // Between the creation at 0.1 s and readiness at 0.6 s, so the ball exists but is still
    // hidden.
    Seconds(0.2);
    Piece* loading = shooter->PieceInShooter();
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(loading->GetPieceRenderer()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(shooter->CanMove());
    EXPECT_FALSE(shooter->CanDoAction());
    shooter->Move({1.0f, 5.0f, 5.0f});
    EXPECT_NEAR(loading->GetTransform().Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(loading->GetTransform().Position().y, kShooterY, 1e-5f) << "only x of a move counts";
    EXPECT_FALSE(aimingLine->GetGameObject().ActiveSelf());
}

TEST_F(ShooterTest, NothingLoadsWhileTheBoardDoesNotAllowShooting) {
    // Must be switched off before StartShooter, or the first load would already be on its way.
    level->running = false;
    shooter->StartShooter();
    // Ten times the 0.1 s a first ball needs.
    Seconds(1.0);
    EXPECT_EQ(shooter->PieceInShooter(), nullptr);
    EXPECT_TRUE(manager->GetPieces().empty());
    shooter->Shoot();
    EXPECT_EQ(ShotsInLevel(), 0);
}

// Tier 9 and id 4242 can't come from the bag, so matching them proves that the ball was restored
// and not drawn.
TEST_F(ShooterTest, TheFirstLoadTakesTheSavedBallOnlyOnce) {
    Tierfall::BoardPieceData record;
    record.Id = 4242;
    record.PieceValue = PieceValue::CreatePieceValueFromGlobalTier(9);
    record.Position = {1.5f, kShooterY, 0.0f};
    record.Rotation = glm::angleAxis(0.5f, glm::vec3(0.0f, 0.0f, 1.0f));
    // The record holds the state as a plain integer, hence the cast.
    record.State = static_cast<int32_t>(S::IN_SHOOTER);
    saved->ball = record;

    Piece* restored = StartAndWaitForBall();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->PieceId(), 4242);
    EXPECT_EQ(restored->PieceValue()->GetTierGlobal(), 9);
    EXPECT_NEAR(restored->GetTransform().Position().x, 1.5f, 1e-4f);
    EXPECT_NEAR(glm::angle(restored->GetTransform().Rotation()), 0.5f, 1e-3f);
    EXPECT_EQ(*shooter->PieceValueInShooter(), record.PieceValue);

    shooter->Shoot();
    Piece* next = WaitForReadyBall();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(saved->reads, 1) << "a second load never consults the snapshot";
    EXPECT_NE(next->PieceId(), 4242);
    EXPECT_GE(next->PieceValue()->GetTierGlobal(), 3);
    EXPECT_LE(next->PieceValue()->GetTierGlobal(), 6);
}

// A saved value of (-1, -1) belongs to a booster, which the shooter doesn't restore: it falls back
// to the bag and gives the ball a different id.
TEST_F(ShooterTest, ASavedBoosterBallIsIgnoredAndABagValueDrawn) {
    Tierfall::BoardPieceData record;
    record.Id = 77;
    record.PieceValue = PieceValue(-1, -1);
    saved->ball = record;
    Piece* ball = StartAndWaitForBall();
    ASSERT_NE(ball, nullptr);
    EXPECT_NE(ball->PieceId(), 77);
    EXPECT_GE(ball->PieceValue()->GetTierGlobal(), 3);
}

// The argument counts from 1 at the bag's first tier, so the result is 3 + n - 1: 5 gives tier 7
// and 1 gives tier 3.
TEST_F(ShooterTest, ChangingTheBallGivesTheTierCountedFromTheBagsFirstValue) {
    StartAndWaitForBall();
    Piece* old = shooter->PieceInShooter();
    shooter->ChangePieceInShooter(5);  // the level-up reward: one above the bag of four
    // The old ball leaves the shooter at once, before its replacement exists, so PieceInShooter is
    // null in between.
    EXPECT_EQ(shooter->PieceInShooter(), nullptr);
    EXPECT_TRUE(old->IsDisappear());
    Piece* reward = WaitForReadyBall();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->PieceValue()->GetTierGlobal(), 7);
    shooter->ChangePieceInShooter(1);
    EXPECT_EQ(WaitForReadyBall()->PieceValue()->GetTierGlobal(), 3);
}

TEST_F(ShooterTest, AfterABoosterShotTheNextBallWaitsForTheBoosterToFinish) {
    Piece* normal = StartAndWaitForBall();
    bool finished = false;
    // The booster data may be null because the fixture's CreateBooster ignores it.
    shooter->ReplacePieceWithBooster(nullptr, [&] { finished = true; });
    EXPECT_TRUE(normal->IsDisappear()) << "the loaded ball makes way";
    Piece* booster = shooter->PieceInShooter();
    ASSERT_NE(booster, nullptr);
    EXPECT_TRUE(booster->IsBooster());
    EXPECT_FALSE(shooter->CanMove()) << "neither moved nor shot during its load animation";
    // Just long enough for the load animation to end; only then does the callback run and the
    // booster become ready.
    Seconds(1.05);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(shooter->CanDoAction());
    EXPECT_TRUE(boosterLine->Enabled());
    EXPECT_FALSE(normalLine->Enabled());

    shooter->Shoot();
    EXPECT_EQ(boosters->consumed, 1);
    EXPECT_TRUE(shooter->BoosterActive());
    EXPECT_EQ(boosters->shown, (std::vector<bool>{false}));
    // An ordinary load would have finished long before, so an empty shooter here means the load is
    // held back.
    Seconds(2.0);
    EXPECT_EQ(shooter->PieceInShooter(), nullptr) << "no ball while the booster works";

    shooter->SetBoosterActive(false);
    Piece* next = WaitForReadyBall(0.7);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->IsBooster());
    EXPECT_EQ(boosters->shown.back(), true);
    EXPECT_NE(*next->PieceValue(), PieceValue(-1, -1));
}

// The replaced ball has tier 10, outside the bag, so its return proves that the shooter remembered
// the value and didn't draw a new one.
TEST_F(ShooterTest, CancellingABoosterBringsBackTheBallItReplaced) {
    Tierfall::BoardPieceData record;
    record.Id = 5;
    record.PieceValue = PieceValue::CreatePieceValueFromGlobalTier(10);
    record.Position = {0.0f, kShooterY, 0.0f};
    saved->ball = record;
    StartAndWaitForBall();
    shooter->ReplacePieceWithBooster(nullptr, {});
    Seconds(0.3);  // cancelled in the middle of its load animation
    bool finished = false;
    shooter->DestroyCurrentBooster([&] { finished = true; });
    EXPECT_FALSE(shooter->BoosterAnim());
    Piece* back = WaitForReadyBall();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->PieceValue()->GetTierGlobal(), 10) << "the value restored from the save comes back";
    EXPECT_FALSE(back->IsBooster());
    // Together with the 0.3 s before the cancel this runs past the moment the booster's load
    // animation would have ended, so a leftover step of it would replace the ball here.
    Seconds(1.0);
    EXPECT_TRUE(finished);
    EXPECT_EQ(shooter->PieceInShooter(), back) << "the cut-short booster load hands in nothing later";
}

// Calls the death zone directly, so no ball has to reach it. Each case is a state in which a ball
// can touch the area, and only the resting one may end the game.
TEST_F(ShooterTest, OnlyASettledBallInTheDeadAreaLosesTheLevel) {
    Piece* shot = StartAndWaitForBall();
    shooter->Shoot();
    Piece* dropping = Ball(3, {2.0f, 1.0f, 0.0f});
    dropping->GoToNextLevel(-100.0f);
    Piece* vanishing = Ball(3, {-2.0f, 1.0f, 0.0f});
    vanishing->RemovePiece(0.0f);
    struct Case {
        const char* what;
        Piece* piece;
        bool settleFirst;
        bool lost;
    };
    // In this order: the level stays lost once it is.
    const Case cases[] = {
        {"the ball just launched, still falling", shot, false, false},
        {"a ball dropping to the next board", dropping, false, false},
        {"a ball disappearing", vanishing, false, false},
        {"the launched ball once it rests", shot, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same launched ball is used twice; the wait lets it land and become idle, which is
        // all that changes between the first case and the last.
        if (c.settleFirst) Seconds(1.5);
        deathZone->OnPieceDeathZone(*c.piece);
        EXPECT_EQ(manager->IsGameOver(), c.lost);
    }
}

TEST_F(ShooterTest, ResetMovementPutsShooterAndBallBackAtTheStart) {
    Piece* ball = StartAndWaitForBall();
    shooter->Move({2.0f, 0.0f, 0.0f});
    // The move acts on the ball, and the shooter catches up within the frame; the assert makes
    // sure both really left the start before the reset.
    Frames(1);
    ASSERT_NEAR(shooter->GetTransform().Position().x, 2.0f, 1e-4f);
    shooter->ResetMovement();
    EXPECT_EQ(shooter->GetTransform().Position(), shooter->StartPosition());
    EXPECT_EQ(ball->GetTransform().Position(), shooter->StartPosition());
}

TEST_F(ShooterTest, ABallTakenAwayByTheBoardIsNoLongerTheShootersToLaunch) {
    Piece* ball = StartAndWaitForBall();
    manager->RestartProgression();  // destroys every registered ball, the loaded one too
    // The shooter has to let go of the ball at once, so that the Shoot below finds nothing to
    // launch and books no shot.
    EXPECT_EQ(shooter->PieceInShooter(), nullptr);
    shooter->Shoot();
    EXPECT_EQ(ShotsInLevel(), 0);
    EXPECT_TRUE(ball->IsDisappear());
}

}  // namespace
