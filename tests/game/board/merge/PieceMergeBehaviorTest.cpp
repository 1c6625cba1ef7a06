/*
 * Places two balls at chosen distances and asks one ball's merge behaviour directly for its
 * partner, without the merge system's checks in between. The last test follows a behaviour through
 * the pool into its object's next use.
 */
#include "game/board/merge/PieceMergeBehavior.h"

#include "MergeFixture.h"

namespace {

using Tierfall::Piece;
using Shape = Tierfall::PieceMergeBehavior::MagnetShape;

class PieceMergeBehaviorTest : public merge_test::MergeFixture {};

TEST_F(PieceMergeBehaviorTest, TheMagnetShapeDecidesWhichNeighboursAreFound) {
    // Radius 0.5 balls, magnet 0.3: the sphere reaches centres 1.32 away, the box (half-size 0.8) reaches
    // balls that touch its faces, corners included.
    struct Case {
        Shape shape;
        glm::vec2 offset;
        bool found;
    };
    const Case cases[] = {
        {Shape::Sphere, {1.25f, 0.0f}, true},  {Shape::Box, {1.25f, 0.0f}, true},
        {Shape::Sphere, {1.4f, 0.0f}, false},  {Shape::Box, {1.4f, 0.0f}, false},
        {Shape::Sphere, {1.0f, 1.0f}, false},  {Shape::Box, {1.0f, 1.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "shape " << static_cast<int>(c.shape) << " offset " << c.offset.x << ","
                                          << c.offset.y);
        manager->RestartProgression();
        Frames(1);
        Piece* a = Ball(1, 0.0f, 3.0f);
        Piece* b = Ball(1, c.offset.x, 3.0f + c.offset.y);
        // At (1, 1) the centres are 1.41 apart, beyond the sphere's 1.32. The box corner at (0.8,
        // 0.8) is only 0.28 from that centre, inside the ball's radius of 0.5.
        MergeOf(a)->SetMagnetShape(c.shape);
        EXPECT_NEAR(MergeOf(a)->MagnetRadius(), 0.8f, 1e-5f);
        Steps(1);
        EXPECT_EQ(MergeOf(a)->ConsumeMerge(), c.found ? b : nullptr);
    }
}

TEST_F(PieceMergeBehaviorTest, AShotBallStillInFlightMergesAndTheEmptyValueMergesWithAnything) {
    Piece* a = Ball(1, 0.0f, 3.0f);
    Piece* b = Ball(4, 1.0f, 3.0f);
    b->Shoot(glm::vec3(0.0f));
    Steps(1);
    // In reach but unequal, tier 1 against tier 4, so nothing is found until the value changes.
    EXPECT_EQ(MergeOf(a)->ConsumeMerge(), nullptr);
    b->SetPieceValue(Tierfall::PieceValue(-1, -1));
    EXPECT_EQ(MergeOf(a)->ConsumeMerge(), b);
    EXPECT_EQ(MergeOf(b)->ConsumeMerge(), a);
}

TEST_F(PieceMergeBehaviorTest, APooledTargetBallMergesAgainInItsNextLife) {
    Piece* target = manager->CreatePieceForTarget(Tierfall::PieceValue());
    Frames(1);
    EXPECT_FALSE(MergeOf(target)->IsMagnetActive());
    // Stays with the pooled object, so its address shows later when that same object is handed out
    // again.
    Tierfall::PieceMergeBehavior* behavior = MergeOf(target);
    manager->DestroyShopPiece(target);
    Frames(1);
    // Balls of the first tier until the target's object is handed out again.
    Piece* reused = nullptr;
    for (int i = 0; i < 20 && !reused; ++i) {
        // Balls 3 apart are out of each other's magnet reach.
        Piece* piece = Ball(1, -3.0f * static_cast<float>(i));
        if (MergeOf(piece) == behavior) reused = piece;
    }
    ASSERT_NE(reused, nullptr);
    EXPECT_TRUE(MergeOf(reused)->IsMagnetActive());
}

}  // namespace
