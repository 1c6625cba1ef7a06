/*
 * Checks how a line's positions become ribbon points and how ribbon points become a mesh. Most
 * tests put a line on a fresh object, change its settings and read the result through
 * GetRibbonPoints, refilling the same vector after a change. The ribbon test goes round the
 * component and hands points straight to BuildRibbon, so a failure there lies in the geometry and
 * not in the line.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/Ribbon.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class LineRendererTest : public testing_support::EngineFixture {
protected:
    LineRenderer* MakeLine() { return GameObject::Create("Line")->AddComponent<LineRenderer>(); }
};

void ExpectPointColor(const glm::vec4& a, const glm::vec4& b, const char* what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], 1e-4f) << what << " channel " << i;
}

// The gradient is laid along the length, not along the point indices: uneven spacing shows the difference.
TEST_F(LineRendererTest, ColoursFollowTheGradientAlongTheLength) {
    LineRenderer* line = MakeLine();
    // The segments are 1 and 3 long, 4 in all, so the middle point sits at 1/4 = 0.25 of the
    // length; by index it would be 0.5.
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}});
    line->SetColorGradient(Gradient({{{1, 0, 0}, 0.0f}, {{0, 0, 1}, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}}));
    line->SetWidth(0.2f, 0.0f);
    std::vector<RibbonPoint> points;
    line->GetRibbonPoints(points);
    ASSERT_EQ(points.size(), 3u);
    struct Row {
        float t;
        glm::vec4 color;
        float width;
    };
    // At 0.25 red has dropped to 0.75, blue has risen to 0.25, alpha is 0.75, and the width is 0.2
    // * 0.75 = 0.15.
    const Row expected[] = {{0.0f, {1, 0, 0, 1}, 0.2f}, {0.25f, {0.75f, 0, 0.25f, 0.75f}, 0.15f}, {1.0f, {0, 0, 1, 0}, 0.0f}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(points[i].u, expected[i].t, 1e-5f);
        ExpectPointColor(points[i].color, expected[i].color, "point");
        EXPECT_NEAR(points[i].width, expected[i].width, 1e-5f);
    }
}

TEST_F(LineRendererTest, LocalPointsMoveWithTheObjectAndLoopsCloseTheLine) {
    LineRenderer* line = MakeLine();
    line->GetTransform().SetPosition({10, 0, 0});
    line->SetPositions({{0, 0, 0}, {0, -2, 0}});
    std::vector<RibbonPoint> points;
    line->GetRibbonPoints(points);
    // The object stands at x = 10, yet the point is unchanged: positions count as world space
    // until SetUseWorldSpace(false).
    EXPECT_EQ(points[1].position, glm::vec3(0, -2, 0));
    line->SetUseWorldSpace(false);
    line->GetRibbonPoints(points);
    EXPECT_EQ(points[1].position, glm::vec3(10, -2, 0));
    line->SetLoop(true);
    line->GetRibbonPoints(points);
    // Closing the loop adds the first point again at the end, so two positions give three ribbon
    // points.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[2].position, points[0].position);
}

TEST_F(LineRendererTest, RibbonFacesTheViewerWithTheRightWidth) {
    std::vector<RibbonPoint> points = {{{0, 0, 0}, 0.5f, glm::vec4(1), 0.0f}, {{0, -3, 0}, 0.5f, glm::vec4(1), 1.0f}};
    Mesh mesh;
    BuildRibbon(points, {0, 0, -10}, {0, 0, 1}, false, mesh);
    // Each of the two points gives a left and a right vertex, and the one quad between them is two
    // triangles.
    ASSERT_EQ(mesh.VertexCount(), 4);
    EXPECT_EQ(mesh.Indices().size(), 6u);
    // A vertical line seen from the front spreads along x.
    EXPECT_NEAR(std::abs(mesh.Vertices()[0].x - mesh.Vertices()[1].x), 0.5f, 1e-5f);
    EXPECT_NEAR(mesh.Vertices()[0].z, 0.0f, 1e-5f);
    // One point, or two at the same place, draws nothing and does not fail.
    Mesh empty;
    BuildRibbon({points[0]}, {0, 0, -10}, {0, 0, 1}, false, empty);
    EXPECT_EQ(empty.VertexCount(), 0);
    Mesh same;
    BuildRibbon({points[0], points[0]}, {0, 0, -10}, {0, 0, 1}, false, same);
    for (const glm::vec3& v : same.Vertices()) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

TEST_F(LineRendererTest, PositionCountKeepsPointsAndIgnoresBadIndices) {
    LineRenderer* line = MakeLine();
    line->SetPositionCount(2);
    line->SetPosition(1, {1, 2, 3});
    // Index 5 is outside the two points. The write must not disturb point 1, and the growth to
    // three must still add a zero point.
    line->SetPosition(5, {9, 9, 9});
    line->SetPositionCount(3);
    EXPECT_EQ(line->GetPosition(1), glm::vec3(1, 2, 3));
    EXPECT_EQ(line->GetPosition(2), glm::vec3(0));
    EXPECT_EQ(line->GetPosition(-1), glm::vec3(0));
    line->SetPositionCount(-4);
    EXPECT_EQ(line->PositionCount(), 0);
}

}  // namespace
