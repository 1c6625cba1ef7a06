// The auto-merge booster's choice of pairs and its timing, on a board of real balls (no merge system: the
// test watches the rays and the pulls themselves).
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "game/board/PieceBehaviors.h"
#include "game/boosters/Booster.h"
#include "game/boosters/BoosterAutoMergeBehavior.h"
#include "game/boosters/BoosterTemplate.h"
#include "game/boosters/MergeRay.h"
#include "game/data/BoostersConfigData.h"
#include "game/feedback/ParticleTemplates.h"
#include "game/feedback/ParticlesManager.h"
#include "../board/PiecesFixture.h"

namespace board_test {
namespace {

using Tierfall::BoosterAutoMergeBehavior;
using Tierfall::Piece;
using Tierfall::PieceLogic;

class AutoMergeTest : public PiecesFixture {
protected:
    AutoMergeTest() {
        particles = Ostrel::ServiceLocator::AddSystem<Tierfall::ParticlesManager>();
        Tierfall::ParticleTemplates::Fill(*particles, &templates->GetTransform());
        particles->CreatePoolParticles(pools, &poolParent->GetTransform());
        Tierfall::BoosterEntryData entry;
        boosterTemplate = Tierfall::BoosterTemplate::Build(entry, &templates->GetTransform());
        pools->WarmPool(&boosterTemplate->GetGameObject(), 2, &poolParent->GetTransform());
    }

    // A booster ball that copied the board's list as it stands now, pairing tiers [start, end].
    BoosterAutoMergeBehavior* Booster(int start, int end, const glm::vec3& at = {0.0f, 6.0f, 0.0f}) {
        engine::GameObject* object = pools->Spawn(&boosterTemplate->GetGameObject());
        booster = object->GetComponent<Tierfall::Booster>()->GetPiece();
        booster->Init(Tierfall::PieceValue(-1, -1), pools, -1);
        object->GetTransform().SetPosition(at);
        auto* behavior = booster->GetPieceBehaviors()->GetPieceBehavior<BoosterAutoMergeBehavior>();
        behavior->SetPiecesInBoard(manager->GetPieces(), start, end, [this](Piece&) {
            ++finished;
            finishedAt = engine::Time::CurrentTime();
        });
        return behavior;
    }

    // Each pair as (index of its origin, index of its target) in `balls`.
    static std::vector<std::pair<int, int>> Pairs(const BoosterAutoMergeBehavior& b, const std::vector<Piece*>& balls) {
        auto index = [&](const Piece* p) {
            for (size_t i = 0; i < balls.size(); ++i)
                if (balls[i] == p) return static_cast<int>(i);
            return -1;
        };
        std::vector<std::pair<int, int>> out;
        for (const auto& pair : b.MergePairs()) out.emplace_back(index(pair.pieceOrigin.Get()), index(pair.pieceTarget.Get()));
        return out;
    }

    Tierfall::ParticlesManager* particles = nullptr;
    Tierfall::Booster* boosterTemplate = nullptr;
    Piece* booster = nullptr;
    int finished = 0;
    double finishedAt = -1.0;
};

TEST_F(AutoMergeTest, PairsEqualTiersInRangeLowestFirstInBoardOrder) {
    struct Case {
        const char* what;
        std::vector<int> tiers;  // in board order
        int start, end;
        int inShooter;  // index of a ball put in the shooter, or -1
        std::vector<std::pair<int, int>> pairs;
    };
    const std::vector<Case> cases = {
        {"three of a tier: the last added stays", {2, 2, 2}, 1, 4, -1, {{0, 1}}},
        {"lowest tier first, each tier in board order", {3, 1, 3, 1, 3}, 1, 4, -1, {{1, 3}, {0, 2}}},
        {"tiers outside the range are never paired", {1, 1, 6, 6, 3, 3}, 2, 5, -1, {{4, 5}}},
        {"both ends of the range are paired", {2, 5, 2, 5}, 2, 5, -1, {{0, 2}, {1, 3}}},
        {"a ball in the shooter is never paired", {2, 2, 2}, 1, 4, 0, {{1, 2}}},
        {"no two of a tier: nothing", {1, 2, 3, 4}, 1, 4, -1, {}},
    };
    for (const Case& c : cases) {
        std::vector<Piece*> balls;
        for (size_t i = 0; i < c.tiers.size(); ++i)
            balls.push_back(Ball(c.tiers[i], {static_cast<float>(i) * 1.2f - 3.0f, 0.5f, 0.0f}));
        if (c.inShooter >= 0) balls[static_cast<size_t>(c.inShooter)]->InShooter();
        BoosterAutoMergeBehavior* behavior = Booster(c.start, c.end);
        behavior->CalculateMergePairs();
        EXPECT_EQ(Pairs(*behavior, balls), c.pairs) << c.what;
        // The chosen balls are busy (the merge system leaves them alone); the others are not.
        for (size_t i = 0; i < balls.size(); ++i) {
            bool chosen = false;
            for (const auto& [o, t] : c.pairs) chosen = chosen || o == static_cast<int>(i) || t == static_cast<int>(i);
            EXPECT_EQ(balls[i]->CurrentState() == PieceLogic::States::ACTING, chosen) << c.what << " ball " << i;
        }
        for (Piece* ball : balls) manager->DestroyPiece(ball, false, false, 0.0f);
        booster->DestroyPiece(false, false, 0.0f);
        Frames(1);
    }
}

TEST_F(AutoMergeTest, BallsMadeAfterTheBoosterWasBuiltAreNotPaired) {
    Piece* a = Ball(2, {-2.0f, 0.5f, 0.0f});
    BoosterAutoMergeBehavior* behavior = Booster(1, 4);
    Piece* b = Ball(2, {0.0f, 0.5f, 0.0f});
    Piece* c = Ball(2, {2.0f, 0.5f, 0.0f});
    behavior->CalculateMergePairs();
    EXPECT_TRUE(behavior->MergePairs().empty());
    for (Piece* p : {a, b, c}) EXPECT_EQ(p->CurrentState(), PieceLogic::States::IDLE);
}

TEST_F(AutoMergeTest, TwoPairsShowTheirRaysThenArePulledTogetherOnTheDefaultTimes) {
    // Pair 0 of tier 1 on the left, pair 1 of tier 2 on the right; no gravity, so only the pulls move them.
    engine::PhysicsWorld::Get().DefaultScene().SetGravity(glm::vec3(0.0f));
    std::vector<Piece*> balls = {Ball(1, {-3.0f, 0.5f, 0.0f}), Ball(1, {-1.0f, 0.5f, 0.0f}),
                                 Ball(2, {1.0f, 0.5f, 0.0f}), Ball(2, {3.0f, 0.5f, 0.0f})};
    BoosterAutoMergeBehavior* behavior = Booster(1, 4);
    Frames(1);
    const double t0 = engine::Time::CurrentTime();
    behavior->PerformAutoMerge();
    ASSERT_EQ(Pairs(*behavior, balls), (std::vector<std::pair<int, int>>{{0, 1}, {2, 3}}));

    // When each ray appears, and to which ball; when each moving ball starts and ends its pull.
    std::vector<std::pair<double, const Piece*>> rays;
    double lastRayGone = -1.0;
    double pullStart[2] = {-1.0, -1.0}, pullEnd[2] = {-1.0, -1.0};
    bool landedOn[2] = {false, false};
    const glm::vec3 from[2] = {balls[2]->GetTransform().Position(), balls[0]->GetTransform().Position()};
    size_t seen = 0;
    while (finished == 0 && engine::Time::CurrentTime() - t0 < 6.0) {
        Frames(1);
        const double now = engine::Time::CurrentTime() - t0;
        for (const Tierfall::MergeRay& ray : behavior->Rays()) {
            bool known = false;
            for (const auto& r : rays) known = known || r.second == ray.TargetPiece();
            if (!known) rays.emplace_back(now, ray.TargetPiece());
            // Six points on the plane in front of the balls.
            ASSERT_EQ(ray.LineRenderer()->PositionCount(), Tierfall::MergeRay::POINTS);
            EXPECT_FLOAT_EQ(ray.LineRenderer()->GetPosition(0).z, Tierfall::MergeRay::DEPTH);
        }
        if (!behavior->Rays().empty()) lastRayGone = -1.0;
        else if (lastRayGone < 0.0 && !rays.empty()) lastRayGone = now;
        // Pair 1 (balls 2 to 3) is pulled first, then pair 0 (balls 0 to 1).
        const Piece* moving[2] = {balls[2], balls[0]};
        for (int k = 0; k < 2; ++k) {
            const bool moved = glm::distance(moving[k]->GetTransform().Position(), from[k]) > 1e-4f;
            if (moved && pullStart[k] < 0.0) pullStart[k] = now;
            if (moving[k]->CurrentState() == PieceLogic::States::IDLE && pullEnd[k] < 0.0 && pullStart[k] >= 0.0) {
                pullEnd[k] = now;
                // Where the pull left it, before the physics pushes the pair apart (no merge system here).
                const Piece* target = k == 0 ? balls[3] : balls[1];
                landedOn[k] = moving[k]->GetTransform().Position() == target->GetTransform().Position();
            }
        }
        seen = std::max(seen, behavior->Rays().size());
    }
    const double frame = 1.0 / 60.0 + 1e-6;
    // Rays: the second pair's first ball, its second, then the first pair's, 0.1 s apart.
    ASSERT_EQ(rays.size(), 4u);
    const Piece* order[4] = {balls[2], balls[3], balls[0], balls[1]};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rays[static_cast<size_t>(i)].second, order[i]) << "ray " << i;
        EXPECT_NEAR(rays[static_cast<size_t>(i)].first, 0.1 * (i + 1), 2 * frame) << "ray " << i;
    }
    EXPECT_EQ(seen, 4u);  // all four at once: each lives 1.5 s
    // The last ray grows, holds and shrinks for 0.5 s each; then the pulls, 0.3 s apart, each distance / 20.
    EXPECT_NEAR(lastRayGone, 0.4 + 1.5, 3 * frame);
    EXPECT_NEAR(pullStart[0], lastRayGone, 2 * frame);
    EXPECT_NEAR(pullStart[1], pullStart[0] + 0.3, 2 * frame);
    EXPECT_NEAR(pullEnd[0] - pullStart[0], 2.0 / 20.0, 2 * frame);
    EXPECT_NEAR(pullEnd[1] - pullStart[1], 2.0 / 20.0, 2 * frame);
    // Each moving ball ends exactly on its target, both free again, marks gone; then the booster is handed back.
    EXPECT_TRUE(landedOn[0]);
    EXPECT_TRUE(landedOn[1]);
    for (Piece* p : balls) EXPECT_EQ(p->CurrentState(), PieceLogic::States::IDLE);
    EXPECT_EQ(behavior->TargetEffects(), 0u);
    EXPECT_EQ(finished, 1);
    EXPECT_GE(finishedAt - t0, pullEnd[1] - frame);
}

TEST_F(AutoMergeTest, WithNothingToPairTheBoosterIsHandedBackAtOnce) {
    Ball(1, {-2.0f, 0.5f, 0.0f});
    Ball(2, {0.0f, 0.5f, 0.0f});
    BoosterAutoMergeBehavior* behavior = Booster(1, 4);
    behavior->PerformAutoMerge();
    Frames(5);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(behavior->Rays().empty());
}

TEST_F(AutoMergeTest, TheMovingBallFollowsATargetThatMoves) {
    engine::PhysicsWorld::Get().DefaultScene().SetGravity(glm::vec3(0.0f));
    Piece* a = Ball(3, {-3.0f, 0.5f, 0.0f});
    Piece* b = Ball(3, {3.0f, 0.5f, 0.0f});
    BoosterAutoMergeBehavior* behavior = Booster(1, 4);
    behavior->_timing._mergeSpeed = 2.0f;  // a slow pull: three seconds
    behavior->PerformAutoMerge();
    // The target slides up all along, also while it is pulled at.
    const glm::vec3 targetStart = b->GetTransform().Position();
    while (a->CurrentState() != PieceLogic::States::IDLE && engine::Time::CurrentTime() < 20.0) {
        b->GetTransform().SetPosition(b->GetTransform().Position() + glm::vec3(0.0f, 0.01f, 0.0f));
        Frames(1);
    }
    EXPECT_GT(b->GetTransform().Position().y - targetStart.y, 1.0f);
    EXPECT_EQ(a->GetTransform().Position(), b->GetTransform().Position());
}

}  // namespace
}  // namespace board_test
