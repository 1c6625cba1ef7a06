/*
 * Runs merges from the search to the finished ball: which of two balls leads, which balls are
 * refused, how chains are counted, and what happens when a ball vanishes halfway. CheckMerges
 * starts a merge and puts both balls in the acting state; stepping time afterwards completes it,
 * removing the pair and registering the result at the end of the list. Most tests call the check
 * once by hand to look at the state in between, while the chain test lets a driver call it every
 * physics step.
 */
#include "game/board/merge/PiecesMergeSystem.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "MergeFixture.h"
#include "engine/core/Log.h"

namespace {

using Tierfall::MergePieceData;
using Tierfall::Piece;
using Tierfall::PieceMergeBehavior;
using Tierfall::PieceValue;
using S = Tierfall::PieceLogic::States;
using Type = MergePieceData::MergeType;

class PiecesMergeSystemTest : public merge_test::MergeFixture {
protected:
    // Changes a copy of the current data and stores it back, so the fixture's zero explosion force
    // is kept and the positions stay exact.
    void SetMergeType(Type type) {
        MergePieceData data = MergeData();
        data.mergeType = type;
        SetMergeData(data);
    }
};

TEST_F(PiecesMergeSystemTest, EqualBallsMergeIntoTheNextValueAQuarterOfTheWayFromTheLeadingBall) {
    struct Case {
        const char* name;
        Type type;
        // Makes the pair (and any bystander); returns where the merged ball must appear.
        std::function<glm::vec3(MergeFixture&)> setUp;
    };
    const Case cases[] = {
        {"higher ball leads", Type::HEIGHT,
         [](MergeFixture& f) {
             // The upper ball leads from height 1.5 and the other rests at 0.5, so the new ball
             // appears at 1.5 - 0.25 × 1.0 = 1.25.
             f.Ball(1, 0.0f);
             f.Ball(1, 0.0f, 1.5f);  // resting on top of the first
             return glm::vec3(0.0f, 1.25f, 0.0f);
         }},
        {"equal height: the first in the list leads", Type::HEIGHT,
         [](MergeFixture& f) {
             // Equal heights leave the list order to decide: the ball at x = 0 leads, and a
             // quarter of the way to x = 1 is 0.25.
             f.Ball(1, 0.0f);
             f.Ball(1, 1.0f);
             return glm::vec3(0.25f, 0.5f, 0.0f);
         }},
        {"older ball leads", Type::OLD_NEW,
         [](MergeFixture& f) {
             Piece* first = f.Ball(1, 0.0f);
             f.Ball(1, 1.0f);
             // A frame must pass, or the new stamp from Shoot could equal that of the second ball
             // and leave no younger one.
             f.Frames(1);
             first->Shoot(glm::vec3(0.0f));  // stamped again: now the younger one, though listed first
             // The ball at x = 1 is now the older and leads, so the result lies at 1 - 0.25 =
             // 0.75.
             return glm::vec3(0.75f, 0.5f, 0.0f);
         }},
        {"the ball nearer a ball of the next tier leads", Type::NEXT_TIER,
         [](MergeFixture& f) {
             f.Ball(1, 0.0f);
             f.Ball(1, 1.0f);
             // The ball of tier 2 is 2 units from the ball at x = 1 and 3 units from the one at x
             // = 0, so the former leads.
             f.Ball(2, 3.0f);
             return glm::vec3(0.75f, 0.5f, 0.0f);
         }},
        {"no ball of the next tier: the older leads", Type::NEXT_TIER,
         [](MergeFixture& f) {
             f.Ball(1, 0.0f);
             f.Ball(1, 1.0f);
             // Tier 3 is not the next tier for a pair of tier 1, so this ball has no say and age
             // decides.
             f.Ball(3, 3.0f);
             return glm::vec3(0.25f, 0.5f, 0.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetMergeType(c.type);
        manager->RestartProgression();
        Frames(1);
        const glm::vec3 expected = c.setUp(*this);
        // Counted after the set-up, so bystanders are included. A merge takes two balls and adds
        // one, which leaves one fewer in every case.
        const size_t before = manager->GetPieces().size();
        ASSERT_TRUE(mergeSystem->CheckMerges());
        Seconds(0.1);
        ASSERT_EQ(manager->GetPieces().size(), before - 1);
        Piece* merged = manager->GetPieces().back().Get();
        EXPECT_EQ(*merged->PieceValue(), PieceValue::CreatePieceValueFromGlobalTier(2));
        const glm::vec3 at = merged->GetTransform().Position();
        // Gravity has had a few steps on the new ball since it appeared.
        EXPECT_NEAR(at.x, expected.x, 1e-3f);
        EXPECT_NEAR(at.y, expected.y, 0.05f);
    }
}

TEST_F(PiecesMergeSystemTest, BallsThatMayNotMergeAreLeftAlone) {
    struct Case {
        const char* name;
        int otherTier;
        std::function<void(Piece&)> prepare;
    };
    const Case cases[] = {
        {"unequal values", 2, [](Piece&) {}},
        {"in the shooter", 1, [](Piece& p) { p.InShooter(); }},
        {"busy in a merge", 1, [](Piece& p) { p.GetPieceLogic()->Act(); }},
        {"carried to the next board", 1, [](Piece& p) { p.GoToNextLevel(-100.0f); }},
        {"a target display ball", 1, [](Piece& p) { p.InTarget(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->RestartProgression();
        Frames(1);
        Piece* a = Ball(1, 0.0f);
        // One unit apart is within the magnet's reach, so a refusal comes from the value or state
        // of this ball, not from distance.
        Piece* b = Ball(c.otherTier, 1.0f);
        c.prepare(*b);
        Steps(1);
        EXPECT_FALSE(mergeSystem->CheckMerges());
        // The ball that was not prepared must stay free too: a refused partner may not leave it
        // half way into a merge.
        EXPECT_EQ(a->CurrentState(), S::IDLE);
        EXPECT_EQ(MergeOf(a)->MergeState(), PieceMergeBehavior::MergeStates::IDLE);
    }
}

// The merge check skips the searches that cannot find a partner; at the edge of a magnet's reach, among balls
// of other values, it must still merge exactly what the ball's own search finds.
TEST_F(PiecesMergeSystemTest, APairAtTheEdgeOfTheMagnetMergesExactlyWhenTheSearchReachesIt) {
    for (float gap : {-0.02f, -0.002f, 0.002f, 0.02f}) {
        SCOPED_TRACE(gap);
        manager->RestartProgression();
        Frames(1);
        // At x = -4 down to -14, with a different tier each, so none of them can pair with another
        // or with the balls under test.
        for (int tier = 2; tier < 8; ++tier) Ball(tier, -2.0f * static_cast<float>(tier));  // unequal neighbours
        Piece* a = Ball(1, 0.0f);
        // Its partner is of the same size: the search reaches it while their centres are this close.
        const float edge = MergeOf(a)->MagnetRadius() + PieceMergeBehavior::SPHERE_SEARCH_MARGIN +
                           a->GetPiecePhysics()->BoundingSphereRadius();
        Piece* b = Ball(1, edge + gap);
        Steps(1);
        // Asked first and used as the reference: the system's check, with its shortcuts, has to
        // give the same answer as the ball's own search.
        const bool found = MergeOf(a)->ConsumeMerge() != nullptr;
        EXPECT_EQ(found, gap < 0.0f);
        EXPECT_EQ(mergeSystem->CheckMerges(), found);
        // The partner's state shows that the merge took this very ball and did not merely report
        // success.
        EXPECT_EQ(b->CurrentState(), found ? S::ACTING : S::IDLE);
    }
}

// Past a handful of free balls of one value the pre-check sweeps along x instead of comparing every pair; the
// pair at the edge of the reach must still merge exactly when the search reaches it, and none of the others.
TEST_F(PiecesMergeSystemTest, AmongManyEqualBallsOnlyThePairWithinReachMerges) {
    for (float gap : {-0.02f, 0.02f}) {
        SCOPED_TRACE(gap);
        manager->RestartProgression();
        Frames(1);
        std::vector<Piece*> row;
        // Twelve balls from x = -50 to -6, 4 units apart, which is out of reach of each other and
        // of the pair near x = 5.
        for (int i = 0; i < 12; ++i) row.push_back(Ball(1, -50.0f + 4.0f * static_cast<float>(i)));
        Piece* a = Ball(1, 5.0f);
        const float edge = MergeOf(a)->MagnetRadius() + PieceMergeBehavior::SPHERE_SEARCH_MARGIN +
                           a->GetPiecePhysics()->BoundingSphereRadius();
        Piece* b = Ball(1, 5.0f + edge + gap);
        Steps(1);
        EXPECT_EQ(mergeSystem->CheckMerges(), gap < 0.0f);
        EXPECT_EQ(a->CurrentState(), gap < 0.0f ? S::ACTING : S::IDLE);
        EXPECT_EQ(b->CurrentState(), gap < 0.0f ? S::ACTING : S::IDLE);
        // The row has the same value as the pair, so only distance keeps it out; a sweep that
        // matched the wrong neighbours would show here.
        for (Piece* p : row) EXPECT_EQ(p->CurrentState(), S::IDLE);
    }
}

TEST_F(PiecesMergeSystemTest, OfThreeEqualBallsOnePairMergesAndTheThirdWaits) {
    Piece* a = Ball(1, 0.0f);
    Piece* b = Ball(1, 1.0f);
    // The middle ball is one unit from both others, while the outer two are 2 units apart and out
    // of each other's reach. Only one pair can therefore form at a time.
    Piece* c = Ball(1, 2.0f);
    Steps(1);
    ASSERT_TRUE(mergeSystem->CheckMerges());
    EXPECT_EQ(a->CurrentState(), S::ACTING);
    EXPECT_EQ(b->CurrentState(), S::ACTING);
    EXPECT_EQ(c->CurrentState(), S::IDLE);
    // A ball in a merge moves to its own layer, apart from the balls in normal play.
    EXPECT_EQ(a->GetGameObject().Layer(), Tierfall::Layers::PIECE_MERGING_INT);
    EXPECT_FALSE(mergeSystem->CheckMerges()) << "balls in a merge are neither found nor accepted";
}

TEST_F(PiecesMergeSystemTest, AChainOfMergesReportsItsLengthOnceASecondAfterTheLastMerge) {
    // 2 + 2 make a 4 beside a 4, which then make an 8.
    Ball(2, -1.0f);
    Ball(1, 0.0f);
    Ball(1, 1.0f);
    // The second merge needs a ball that the first one creates, so a single check by hand is not
    // enough; the driver goes on checking.
    DriveMerges();
    Frames(1);
    Seconds(0.9);
    // At this point both merges have been counted, but the quiet second since the last one is not
    // over, so the chain is open and has reported a start and no end.
    EXPECT_EQ(chainsStarted, 1);
    EXPECT_TRUE(chainsFinished.empty());
    EXPECT_EQ(mergeSystem->ChainReactions()->ChainReactionStep(), 2);
    Seconds(1.5);
    // Tiers 1 and 1 gave a 2, which with the waiting 2 gave a 3.
    EXPECT_EQ(Tiers(), std::vector<int>{3});
    EXPECT_EQ(chainsStarted, 1);
    EXPECT_EQ(chainsFinished, std::vector<int>{2});
    // The merged ball is back in normal play.
    Piece* eight = OnlyBall();
    ASSERT_NE(eight, nullptr);
    EXPECT_EQ(eight->CurrentState(), S::IDLE);
    EXPECT_EQ(eight->GetGameObject().Layer(), Tierfall::Layers::PIECE_INT);
    EXPECT_EQ(MergeOf(eight)->MergeState(), PieceMergeBehavior::MergeStates::IDLE);
    // The entrance animation must end at full size; every ball in this fixture has scale 1.
    EXPECT_NEAR(eight->GetTransform().LossyScale().x, 1.0f, 1e-4f);
}

TEST_F(PiecesMergeSystemTest, TwoEmptyValuesVanishWithoutANewBallOrChainStep) {
    Piece* a = Ball(1, 0.0f);
    Piece* b = Ball(1, 1.0f);
    // Empty values match each other, so the merge does start, but two of them have no next value
    // to create.
    a->SetPieceValue(PieceValue(-1, -1));
    b->SetPieceValue(PieceValue(-1, -1));
    Steps(1);
    ASSERT_TRUE(mergeSystem->CheckMerges());
    Seconds(0.2);
    EXPECT_TRUE(manager->GetPieces().empty());
    // Chain steps come from new balls, so a merge that creates none must not start a chain.
    EXPECT_EQ(chainsStarted, 0);
}

TEST_F(PiecesMergeSystemTest, AMergeWhoseBallsAreTakenAwayMidwayStopsCleanly) {
    struct Case {
        const char* name;
        std::function<void(MergeFixture&, Piece*, Piece*)> takeAway;
    };
    const Case cases[] = {
        {"board restarted", [](MergeFixture& f, Piece*, Piece*) { f.manager->RestartProgression(); }},
        {"both objects destroyed",
         [](MergeFixture&, Piece* a, Piece* b) {
             engine::Destroy(&a->GetGameObject());
             engine::Destroy(&b->GetGameObject());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->RestartProgression();
        Frames(2);
        Piece* a = Ball(1, 0.0f);
        Piece* b = Ball(1, 1.0f);
        Steps(1);
        // Starts the merge without stepping time, so the balls are taken away before it has
        // completed.
        ASSERT_TRUE(mergeSystem->CheckMerges());
        c.takeAway(*this, a, b);
        // Longer than the time a merge takes plus the quiet second, so a late ball or chain report
        // would have shown up by now.
        Seconds(1.5);
        // Tiers skips list entries whose ball no longer exists, so the check also works where the
        // objects were destroyed without going through the manager.
        EXPECT_TRUE(Tiers().empty());
        EXPECT_EQ(chainsStarted, 0);
    }
}

TEST_F(PiecesMergeSystemTest, ABallReleasedMidMergeWhoseObjectServesANewBallIsLeftAlone) {
    Piece* a = Ball(1, 0.0f);
    Ball(1, 1.0f);
    Steps(1);
    ASSERT_TRUE(mergeSystem->CheckMerges());
    // Sends one ball of the running merge back to the pool while the merge still refers to its
    // object.
    manager->DestroyPiece(a, false, false, 0.0f);
    // Take balls from the same pool until the released object comes back as a new ball.
    for (int i = 0; i < 20 && !a->GetGameObject().ActiveSelf(); ++i) Ball(1, -3.0f - 2.0f * static_cast<float>(i));
    ASSERT_TRUE(a->GetGameObject().ActiveSelf());
    // Everything registered except the partner at x = 1 is a new ball. The new ones lie 2 units
    // apart and away from the partner, so they do not merge among themselves.
    const size_t newBalls = manager->GetPieces().size() - 1;
    Seconds(0.5);
    EXPECT_TRUE(a->GetGameObject().ActiveSelf());
    // The merge must notice that the object now serves another ball: it may neither release it nor
    // leave it in the acting state.
    EXPECT_EQ(a->CurrentState(), S::IDLE);
    const std::vector<int> tiers = Tiers();
    // The partner has become a ball of tier 2, so the balls of tier 1 that are left are exactly
    // the new ones.
    EXPECT_EQ(std::count(tiers.begin(), tiers.end(), 1), static_cast<long>(newBalls));
    EXPECT_EQ(std::count(tiers.begin(), tiers.end(), 2), 1) << "the remaining ball still completes the merge";
}

}  // namespace
