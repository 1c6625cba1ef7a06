#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/TrailRenderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class TrailRendererTest : public testing_support::EngineFixture {
protected:
    TrailRenderer* MakeTrail() {
        auto* trail = GameObject::Create("Trail")->AddComponent<TrailRenderer>();
        trail->SetTime(0.5f);
        trail->SetMinVertexDistance(0.1f);
        return trail;
    }
    // One frame (1/60 s) after moving the object to x.
    void MoveTo(TrailRenderer* trail, float x) {
        trail->GetTransform().SetPosition({x, 0, 0});
        Frames(1);
    }
};

TEST_F(TrailRendererTest, DropsPointsOnlyAfterMovingFarEnough) {
    TrailRenderer* trail = MakeTrail();
    MoveTo(trail, 0.0f);
    MoveTo(trail, 0.05f);  // closer than the minimum distance
    EXPECT_EQ(trail->PositionCount(), 1);
    MoveTo(trail, 0.2f);
    MoveTo(trail, 0.4f);
    EXPECT_EQ(trail->PositionCount(), 3);
    EXPECT_EQ(trail->GetPosition(2), glm::vec3(0.4f, 0, 0));
}

TEST_F(TrailRendererTest, PointsExpireAndStoppingEmissionLetsTheTrailFade) {
    TrailRenderer* trail = MakeTrail();
    for (int i = 0; i < 20; ++i) MoveTo(trail, static_cast<float>(i));
    // 20 frames of 1/60 s: only the last 0.5 s (30 frames) would be kept, so all 20 are there.
    EXPECT_EQ(trail->PositionCount(), 20);
    trail->SetEmitting(false);
    Seconds(0.25);
    const int half = trail->PositionCount();
    EXPECT_GT(half, 0);
    EXPECT_LT(half, 20);
    Seconds(0.3);
    EXPECT_EQ(trail->PositionCount(), 0);
}

TEST_F(TrailRendererTest, GradientRunsFromTheObjectToTheOldestPoint) {
    TrailRenderer* trail = MakeTrail();
    trail->SetColorGradient(Gradient::Linear({1, 1, 1, 1}, {1, 0, 0, 0}));
    trail->SetWidth(1.0f, 0.0f);
    for (int i = 0; i < 15; ++i) MoveTo(trail, static_cast<float>(i));  // 0.25 s of points
    std::vector<RibbonPoint> points;
    trail->GetRibbonPoints(points);
    ASSERT_GE(points.size(), 2u);
    EXPECT_NEAR(points.front().color.a, 1.0f, 1e-4f);  // the object's end is new
    EXPECT_NEAR(points.front().width, 1.0f, 1e-4f);
    // The oldest point is about 14 frames = 0.233 s old, half of its 0.5 s life.
    EXPECT_NEAR(points.back().u, 14.0f / 60.0f / 0.5f, 0.02f);
    EXPECT_NEAR(points.back().color.g, 1.0f - points.back().u, 1e-4f);
    EXPECT_GT(points.front().position.x, points.back().position.x);
}

TEST_F(TrailRendererTest, DisablingClearsSoAPooledObjectLeavesNoStreak) {
    TrailRenderer* trail = MakeTrail();
    MoveTo(trail, 0.0f);
    MoveTo(trail, 1.0f);
    trail->GetGameObject().SetActive(false);
    trail->GetTransform().SetPosition({50, 0, 0});
    trail->GetGameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(trail->PositionCount(), 1);
    EXPECT_EQ(trail->GetPosition(0), glm::vec3(50, 0, 0));
}

}  // namespace
