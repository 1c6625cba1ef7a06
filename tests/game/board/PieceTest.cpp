/*
 * Follows whole balls through shot, landing, drop, removal and reuse, with the fixture's pieces
 * manager and pools around them. The tests act on a ball, let game time pass where needed, and
 * read its state, layer or position. A release shows as the ball's game object going inactive,
 * which SecondsUntilReleased turns into a duration. Two helper components play a booster and a
 * removable behaviour and record the calls they receive.
 */
#include "game/board/Piece.h"

#include <cmath>

#include "PiecesFixture.h"
#include "engine/anim/Animator.h"
#include "game/base/Tags.h"
#include "game/board/IBoosterPiece.h"
#include "game/board/PieceBehaviors.h"
#include "game/board/render/AnimatorWrapper.h"
#include "game/board/render/PieceRenderer.h"

namespace {

using Tierfall::Piece;
using Tierfall::PieceValue;
using S = Tierfall::PieceLogic::States;

class TestBooster : public Tierfall::IBoosterPiece {
public:
    // Stays -1 until the call comes, so a value of 0 or more proves that it did.
    double disappearAt = -1.0;
    void GoToDisappear() override { disappearAt = engine::Time::CurrentTime(); }
};

// Asks to be removed at the ball's end of life, and can be saved with the ball.
class RemovableBehavior : public Tierfall::PieceBehavior {
public:
    int inits = 0;
    bool persistent = true;
    bool wantsRemoval = true;

protected:
    bool OnPersistanceBevahior() override { return persistent; }
    void OnInit() override { ++inits; }
    void OnRemove(const RemoveBehaviorCallback& remove) override {
        // The behaviour leaves the ball by way of this callback; returning without calling it
        // keeps it there.
        if (wantsRemoval) remove(*this);
    }
};

class PieceTest : public board_test::PiecesFixture {
protected:
    // Game time from now until the ball went back to its pool (checked once per frame).
    double SecondsUntilReleased(Piece* piece, double limit = 3.0) {
        // The limit ends the wait for a ball that never returns. The result is then at least the
        // limit and misses the expected time.
        const double start = engine::Time::CurrentTime();
        while (!Released(piece) && engine::Time::CurrentTime() - start < limit) Frames(1);
        return engine::Time::CurrentTime() - start;
    }
    // The release is looked for once per frame, so a measured time may be a frame off; the timing
    // tests allow for that.
    static constexpr double kFrame = 1.0 / 60.0;
};

TEST_F(PieceTest, FirstContactWithABorderOrABallMakesAShotBallIdle) {
    struct Case {
        const char* tag;
        bool becomesIdle;
    };
    const Case cases[] = {{Tierfall::Tags::BORDER, true},
                          {Tierfall::Tags::PIECE, true},
                          {Tierfall::Tags::UNTAGGED, false},
                          {Tierfall::Tags::PIECE_DEATH_COLLIDER, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        engine::GameObject* floor = Floor(0.0f, Tierfall::Layers::BORDER_INT);
        floor->SetTag(c.tag);
        Piece* piece = Ball(1, {0.0f, 2.0f, 0.0f});
        piece->InShooter();
        piece->Shoot({0.0f, -3.0f, 0.0f});
        Steps(60);
        // Without this check the two rows that expect no change would also pass for a ball that
        // had never reached the floor.
        ASSERT_LT(piece->GetTransform().Position().y, 1.0f) << "the ball reached the floor";
        EXPECT_EQ(piece->CurrentState(), c.becomesIdle ? S::IDLE : S::FALLING_AFTER_SHOOT);
        // The shot ball keeps the shooter layer 12 until a contact makes it idle and returns it to
        // 16.
        EXPECT_EQ(piece->GetGameObject().Layer(), c.becomesIdle ? 16 : 12);
        manager->DestroyPiece(piece, false, false, 0.0f);
        engine::DestroyImmediate(floor);
    }
}

TEST_F(PieceTest, ADroppingBallTurnsIdleOnceLandedAndRecordedOnALaterBoardInEitherOrder) {
    engine::GameObject* floor = Floor(0.0f, Tierfall::Layers::BORDER_INT);
    floor->SetTag(Tierfall::Tags::BORDER);
    // At x = 3 the ball is beside the opening, so it keeps its collider and can land. The target
    // height of -50 lies far below the floor, so the contact counts here and not the arrival.
    Piece* piece = Ball(1, {3.0f, 2.0f, 0.0f});
    piece->SetBoardId(4);
    piece->GoToNextLevel(-50.0f);  // lastBoardId 4
    Steps(60);
    EXPECT_EQ(piece->CurrentState(), S::GO_TO_NEW_LEVEL) << "still recorded on the same board";
    // Landed first, recorded on the later board afterwards (a ball resting on another makes no new contact).
    piece->SetBoardId(5);
    // No step runs in between, so SetBoardId itself has to complete the change.
    EXPECT_EQ(piece->CurrentState(), S::IDLE);

    Piece* later = Ball(1, {-3.0f, 2.0f, 0.0f});
    later->SetBoardId(4);
    later->GoToNextLevel(-50.0f);
    later->SetBoardId(5);
    EXPECT_EQ(later->CurrentState(), S::GO_TO_NEW_LEVEL) << "not landed yet";
    Steps(60);
    EXPECT_EQ(later->CurrentState(), S::IDLE);
}

TEST_F(PieceTest, DestroyTimings) {
    struct Case {
        const char* name;
        bool booster;
        bool showAnim;
        bool showParticle;
        float destroyTime;
        double releasedAfter;  // -1: in the call itself
    };
    // An animation delays the release by its own length, 0.4 s, or 0.6 s for a booster. A longer
    // destroy time already contains it: the last row ends after 1.0 s, not 1.4 s.
    const Case cases[] = {
        {"nothing to show", false, false, false, 0.0f, -1.0},
        {"particle only", false, false, true, 0.0f, -1.0},
        {"animation", false, true, false, 0.0f, 0.4},
        {"booster animation", true, true, false, 0.0f, 0.6},
        {"animation after a destroy time", false, true, false, 1.0f, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Piece* piece = Ball(2);
        TestBooster* booster = nullptr;
        if (c.booster) {
            booster = piece->GetGameObject().AddComponent<TestBooster>();
            // The booster joins a ball that is already set up, so Init runs again for the ball to
            // find it.
            piece->Init(*piece->PieceValue(), pools, 7);
            ASSERT_TRUE(piece->IsBooster());
        }
        piece->DestroyPiece(c.showAnim, c.showParticle, c.destroyTime);
        EXPECT_EQ(piece->CurrentState(), S::DISAPPEAR);
        if (c.releasedAfter < 0.0) {
            EXPECT_TRUE(Released(piece));
        } else {
            EXPECT_FALSE(Released(piece));
            EXPECT_NEAR(SecondsUntilReleased(piece), c.releasedAfter, kFrame + 1e-6);
        }
        if (booster) {
            EXPECT_GE(booster->disappearAt, 0.0);
            // The ball's object goes back to the pool for reuse, and a later ball must not come
            // out of it as a booster.
            engine::DestroyImmediate(booster);
        }
    }
}

TEST_F(PieceTest, WithADestroyTimeTheDisappearStartsOneAnimationLengthBeforeTheRelease) {
    Piece* piece = Ball(2);
    TestBooster* booster = piece->GetGameObject().AddComponent<TestBooster>();
    piece->Init(*piece->PieceValue(), pools, 7);
    const double start = engine::Time::CurrentTime();
    piece->DestroyPiece(true, false, 1.0f);
    EXPECT_NEAR(SecondsUntilReleased(piece), 1.0, kFrame + 1e-6);
    // The animation sits at the end of the wait: with the booster's 0.6 s it starts about 0.4 s
    // after the call.
    EXPECT_NEAR(booster->disappearAt - start, 1.0 - Piece::kBoosterAnimTime, kFrame + 1e-6);
    engine::DestroyImmediate(booster);

    // An ordinary ball: its own animator enters the disappear state after 0.6 s.
    Piece* ball = Ball(2);
    engine::Animator* animator = ball->GetPieceRenderer()->GetAnimatorWrapper()
                                     ? ball->GetPieceRenderer()->GetAnimatorWrapper()->GetAnimator()
                                     : nullptr;
    ASSERT_NE(animator, nullptr);
    ball->DestroyPiece(true, false, 1.0f);
    // An ordinary animation lasts 0.4 s, so it should begin at 1.0 - 0.4 = 0.6 s. The looks at
    // 0.55 s and 0.65 s lie on either side of that, and both come before the release.
    Seconds(0.55);
    EXPECT_FALSE(animator->IsInState("Disappear"));
    Seconds(0.1);
    EXPECT_TRUE(animator->IsInState("Disappear"));
    EXPECT_FALSE(Released(ball));
}

TEST_F(PieceTest, IdentitiesFreshPerInitAndZeroForShopBalls) {
    Piece* piece = Ball(1);
    // The ball and its state record carry separate ids. Init with -1 gives the ball a fresh one,
    // and the record's serial has to grow as well.
    const int32_t serial = piece->GetPieceLogic()->PieceId();
    piece->Init(*piece->PieceValue(), pools, -1);
    const int32_t first = piece->PieceId();
    piece->Init(*piece->PieceValue(), pools, -1);
    EXPECT_NE(piece->PieceId(), first);
    EXPECT_GT(piece->GetPieceLogic()->PieceId(), serial);
    piece->Init(*piece->PieceValue(), pools, 1234);
    EXPECT_EQ(piece->PieceId(), 1234) << "a restored ball keeps its saved identity";

    const size_t registered = manager->GetPieces().size();
    Piece* shop = manager->CreateShopPiece(PieceValue(), {0.0f, 3.0f, 0.0f});
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->PieceId(), 0);
    EXPECT_EQ(shop->CurrentState(), S::IN_SHOP);
    EXPECT_EQ(manager->GetPieces().size(), registered) << "shop balls are not registered";
}

TEST_F(PieceTest, MoveToKeepsTheBallInsideTheLane) {
    Piece* piece = Ball(1);
    piece->SetPieceScale(glm::vec3(1.0f));
    Steps(1);  // the collider's bounds follow the placed body
    const float halfWidth = piece->GetPiecePhysics()->GetCollider()->GetBounds().extents.x;
    // The target is far outside the lane, so the centre stops half a width short of the limit and
    // the ball's edge touches it: a limit of 3 and a half width of 0.5 would give x = 2.5. The
    // height passes through unchanged.
    piece->MoveTo({100.0f, 7.0f, 0.0f});
    EXPECT_NEAR(piece->GetTransform().Position().x, piece->ClampXPosition() - halfWidth, 1e-4f);
    EXPECT_NEAR(piece->GetTransform().Position().y, 7.0f, 1e-5f);
    piece->MoveTo({-100.0f, 7.0f, 0.0f});
    EXPECT_NEAR(piece->GetTransform().Position().x, -(piece->ClampXPosition() - halfWidth), 1e-4f);
}

TEST_F(PieceTest, RunTimeBehavioursJoinOnceAndLeaveAtTheEndOfLife) {
    Piece* piece = Ball(1);
    Tierfall::PieceBehaviors& behaviors = *piece->GetPieceBehaviors();
    auto* added = piece->GetGameObject().AddComponent<RemovableBehavior>();
    behaviors.AddPieceBehavior(added);
    behaviors.AddPieceBehavior(added);
    EXPECT_EQ(added->inits, 1);
    EXPECT_EQ(behaviors.PersistanceBehaviors().size(), 1u);
    EXPECT_EQ(behaviors.GetPieceBehavior<RemovableBehavior>(), added);

    auto* staying = piece->GetGameObject().AddComponent<RemovableBehavior>();
    staying->wantsRemoval = false;
    behaviors.AddPieceBehavior(staying);

    // These references turn empty when their component is destroyed, which a raw pointer could not
    // show.
    engine::ObjRef<RemovableBehavior> addedRef(added);
    engine::ObjRef<RemovableBehavior> stayingRef(staying);
    piece->RemoveBehaviorsIfNeeded();
    Frames(1);
    EXPECT_FALSE(addedRef);
    EXPECT_TRUE(stayingRef);
    EXPECT_EQ(behaviors.GetPieceBehavior<RemovableBehavior>(), staying);
    // Empty even though the behaviour that stayed still answers true for persistence.
    EXPECT_TRUE(behaviors.PersistanceBehaviors().empty());
}

}  // namespace
