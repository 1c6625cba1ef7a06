/*
 * Checks the numbers UI layout produces: the canvas scale factor, rectangles placed by anchors,
 * offsets and pivot, the state gathered through nested canvas groups, and the cells of a grid.
 * Expected values are worked out in layout units and turned into pixels by the canvas scale, which
 * is 0.5 on the fixture's 540x960 screen. Rectangles are read straight after their properties are
 * set, without running a frame, but the grid moves its cells through an explicit ApplyLayout call.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "UiFixture.h"

using namespace engine;

namespace {

// Compares each edge on its own, so a failure shows which edge is off, and `what` tells which
// rectangle of the test it belongs to.
void ExpectRect(const UiRect& r, glm::vec2 min, glm::vec2 max, const char* what) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(r.max.x, max.x, 1e-3f) << what;
    EXPECT_NEAR(r.max.y, max.y, 1e-3f) << what;
}

// The fixture's destructor resets Screen, so a resize in one test does not reach the next.
class RectLayout : public testing_support::UiFixture {};

}  // namespace

TEST(CanvasScale, FitsTheReferenceLayoutToAnyWindow) {
    struct Case {
        glm::vec2 pixels;
        ScreenMatchMode mode;
        float match;
        float expected;
    };
    // For 1080x1080 the width ratio is 1080/1080 = 1 and the height ratio 1080/1920 = 0.5625.
    // Expand takes the smaller, Shrink the larger, and match slides from width (0) to height (1).
    // In the second case both ratios are 1, so match makes no difference.
    const Case cases[] = {
        {{540, 960}, ScreenMatchMode::Expand, 0.5f, 0.5f},        // same shape, half size
        {{1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0.3f, 1.0f},
        {{1080, 1080}, ScreenMatchMode::Expand, 0.5f, 0.5625f},   // landscape-ish: the height limits
        {{1080, 1080}, ScreenMatchMode::Shrink, 0.5f, 1.0f},
        {{1080, 1080}, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.0f},
        {{1080, 1080}, ScreenMatchMode::MatchWidthOrHeight, 1.0f, 0.5625f},
        {{1080, 1080}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 0.75f},  // geometric mean of 1 and 0.5625
        {{0, 0}, ScreenMatchMode::Expand, 0.5f, 1.0f},            // a minimised window keeps a usable factor
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ComputeScaleFactor(c.pixels, {1080, 1920}, c.mode, c.match), c.expected, 1e-4f)
            << c.pixels.x << "x" << c.pixels.y << " mode " << static_cast<int>(c.mode) << " match " << c.match;
}

TEST_F(RectLayout, AnchorsPivotAndSizeFollowAResize) {
    GameObject* panel = CreateUiObject("Panel", canvasObject);
    auto* rt = panel->GetComponent<RectTransform>();
    // Stretched over the top half with a 20-unit margin.
    rt->SetAnchors({0.0f, 0.5f}, {1.0f, 1.0f});
    // The first pair moves the lower left corner, the second the upper right, so a margin at the
    // right or top is negative. In units the panel spans x 20 to 1060 and y 980 to 1900.
    rt->SetOffsets({20.0f, 20.0f}, {-20.0f, -20.0f});
    GameObject* corner = CreateUiObject("Corner", panel);
    auto* c = corner->GetComponent<RectTransform>();
    c->SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});  // lower right of the panel
    c->SetPivot({1.0f, 0.0f});
    c->SetSizeDelta({200.0f, 100.0f});
    // Places the pivot relative to the anchor point. The panel's lower right is (1060, 980), so
    // the pivot lands on (1050, 990) and the box spans x 850 to 1050, y 990 to 1090; halved, that
    // is the pixel rectangle expected below.
    c->SetAnchoredPosition({-10.0f, 10.0f});

    // 540x960 shows 1080x1920 units at 0.5 px per unit.
    ExpectRect(rt->ScreenRect(), {10, 490}, {530, 950}, "panel at 540x960");
    ExpectRect(c->ScreenRect(), {425, 495}, {525, 545}, "corner at 540x960");
    EXPECT_NEAR(rt->Rect().Width(), 1040.0f, 1e-3f);

    // A wider window: Expand keeps the full height (scale 1000/1920); the panel stretches, the corner keeps
    // its size in units and stays pinned to the panel's lower right.
    Screen::SetSize(1000, 1000);
    // The smaller of 1000/1080 and 1000/1920. The canvas is now 1920 units wide as well as high,
    // and the panel's lower anchor at half height falls on pixel 500.
    const float s = 1000.0f / 1920.0f;
    ExpectRect(rt->ScreenRect(), {20 * s, 500 + 20 * s}, {1000 - 20 * s, 1000 - 20 * s}, "panel at 1000x1000");
    const UiRect cr = c->ScreenRect();
    // 30 units: the panel's margin of 20 plus the corner's own distance of 10.
    EXPECT_NEAR(cr.max.x, 1000 - 30 * s, 1e-3f);
    EXPECT_NEAR(cr.min.y, 500 + 30 * s, 1e-3f);
    EXPECT_NEAR(cr.Width(), 200 * s, 1e-3f);

    // The local scale scales about the pivot.
    corner->GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    // The pivot is the lower right corner, so the right edge stays put and the width grows
    // leftwards from 200 to 400 units.
    const UiRect scaled = c->ScreenRect();
    EXPECT_NEAR(scaled.max.x, cr.max.x, 1e-3f);
    EXPECT_NEAR(scaled.Width(), 400 * s, 1e-3f);
}

TEST_F(RectLayout, CanvasGroupsMultiplyThroughNesting) {
    GameObject* outer = CreateUiObject("Outer", canvasObject);
    GameObject* inner = CreateUiObject("Inner", outer);
    GameObject* leaf = CreateUiObject("Leaf", inner);
    auto* g1 = outer->AddComponent<CanvasGroup>();
    auto* g2 = inner->AddComponent<CanvasGroup>();
    g1->SetAlpha(0.5f);
    g2->SetAlpha(0.4f);
    // This is a copy taken at the time of the call, so it must be fetched again after each change
    // to a group. The alphas multiply: 0.5 * 0.4 = 0.2.
    GroupState s = EffectiveGroupState(*leaf);
    EXPECT_NEAR(s.alpha, 0.2f, 1e-6f);
    EXPECT_TRUE(s.interactable);

    g1->SetInteractable(false);
    EXPECT_FALSE(EffectiveGroupState(*leaf).interactable) << "an outer group switches off everything inside";
    g2->SetBlocksRaycasts(false);
    EXPECT_FALSE(EffectiveGroupState(*leaf).blocksRaycasts);

    // Cuts the walk off above the inner group: the outer alpha and its interactable = false drop
    // out, while the inner group's own blocksRaycasts = false still holds.
    g2->SetIgnoreParentGroups(true);
    s = EffectiveGroupState(*leaf);
    EXPECT_NEAR(s.alpha, 0.4f, 1e-6f) << "a group that ignores its parents starts afresh";
    EXPECT_TRUE(s.interactable);
    EXPECT_FALSE(s.blocksRaycasts);

    // Disabling the inner group also cancels its ignore-parents flag, so the outer group's 0.5 and
    // its interactable = false come back.
    g2->SetEnabled(false);
    s = EffectiveGroupState(*leaf);
    EXPECT_NEAR(s.alpha, 0.5f, 1e-6f) << "a disabled group counts for nothing";
    EXPECT_FALSE(s.interactable);
}

TEST_F(RectLayout, GridPlacesCellsFromTheStartCorner) {
    GameObject* gridObject = CreateUiObject("Grid", canvasObject);
    gridObject->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {700.0f, 600.0f});
    auto* grid = gridObject->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({200.0f, 100.0f});
    grid->SetSpacing({20.0f, 10.0f});
    // 10 left, 10 right, 30 on top and 0 at the bottom, which leaves 700 - 20 = 680 units across.
    grid->SetPadding({10.0f, 10.0f, 30.0f, 0.0f});
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(CreateUiObject("Cell" + std::to_string(i), gridObject)->GetComponent<RectTransform>());
    GameObject* hidden = CreateUiObject("Hidden", gridObject);
    hidden->SetActive(false);

    // 680 units across fit 3 cells of 200 with 20 between; 5 cells make 2 rows.
    grid->ApplyLayout();
    EXPECT_EQ(grid->GridSize(5), glm::ivec2(3, 2));
    const UiRect area = gridObject->GetComponent<RectTransform>()->Rect();
    // Px expects a point measured from the canvas centre, so this holds only while the grid is
    // centred there. Y points up, so cells further down have more negative values; the factor 2
    // undoes the 0.5 scale.
    auto cellTopLeft = [&](int i) {
        const UiRect r = cells[static_cast<size_t>(i)]->ScreenRect();
        return (glm::vec2(r.min.x, r.max.y) - Px(glm::vec2(area.min.x, area.max.y))) * 2.0f;  // units from top left
    };
    struct Expect {
        int index;
        glm::vec2 topLeft;
    };
    // A column step is 200 + 20 and a row step 100 + 10. Cell 3 would need 860 units in the first
    // row, so it wraps to y = -30 - 110 = -140.
    for (const Expect& e : {Expect{0, {10, -30}}, Expect{1, {230, -30}}, Expect{2, {450, -30}}, Expect{3, {10, -140}},
                            Expect{4, {230, -140}}}) {
        const glm::vec2 p = cellTopLeft(e.index);
        EXPECT_NEAR(p.x, e.topLeft.x, 1e-2f) << "cell " << e.index;
        EXPECT_NEAR(p.y, e.topLeft.y, 1e-2f) << "cell " << e.index;
        EXPECT_NEAR(cells[static_cast<size_t>(e.index)]->Rect().Width(), 200.0f, 1e-3f);
    }
    EXPECT_NEAR(grid->PreferredSize().y, 30 + 100 + 10 + 100, 1e-3f);

    // From the upper right, two fixed columns, centred: the first cell is in the right column.
    grid->SetStartCorner(GridCorner::UpperRight);
    // Overrides the three columns that would fit, so the cells now fill rows of two.
    grid->SetConstraint(GridConstraint::FixedColumnCount, 2);
    grid->SetChildAlignment(TextAnchor::UpperCenter);
    grid->ApplyLayout();
    // Block of 2 columns = 420 wide in 680 available: 130 in from the padding on each side.
    EXPECT_NEAR(cellTopLeft(0).x, 10 + 130 + 220, 1e-2f);
    EXPECT_NEAR(cellTopLeft(1).x, 10 + 130, 1e-2f);
    // Cell 2 is the first of the second row, one row step of 110 below the top padding of 30.
    EXPECT_NEAR(cellTopLeft(2).y, -140, 1e-2f);
}
