/*
 * Places children in a grid by overwriting their anchors, size and position. LaidOutChildren picks
 * who takes part, GridSize turns their number into columns and rows, and ApplyLayout and
 * PreferredSize both build on these two. Nothing is cached, so each call follows the current
 * rectangle and children.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Inactive children and those without a RectTransform get no cell, so the others close up without
// a gap.
void LaidOutChildren(const GameObject& object, std::vector<RectTransform*>& out) {
    for (Transform* child : object.GetTransform().Children()) {
        GameObject& go = child->GetGameObject();
        if (!go.ActiveSelf()) continue;
        if (auto* rt = go.GetComponent<RectTransform>()) out.push_back(rt);
    }
}

// Rounds up so that a partly filled last line counts: 7 children in 3 columns give (7 + 2) / 3 = 3
// rows.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }

}  // namespace

void GridLayoutGroup::Awake() { EnsureRectTransform(GetGameObject()); }

glm::ivec2 GridLayoutGroup::GridSize(int n) const {
    if (n <= 0) return {0, 0};
    if (_constraint == GridConstraint::FixedColumnCount) return {_constraintCount, CeilDiv(n, _constraintCount)};
    if (_constraint == GridConstraint::FixedRowCount) return {CeilDiv(n, _constraintCount), _constraintCount};
    const RectTransform* rt = GetGameObject().GetComponent<RectTransform>();
    const glm::vec2 size = rt ? rt->Rect().Size() : glm::vec2(0.0f);
    const float w = size.x - _padding.left - _padding.right;
    const float h = size.y - _padding.top - _padding.bottom;
    // n cells need only n - 1 gaps, so one spacing is added before dividing: width 320 with cells
    // of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps rounding error from losing a cell
    // at an exact fit, and one cell is the minimum.
    const int fitX = std::max(1, static_cast<int>(std::floor((w + _spacing.x + 0.001f) / (_cellSize.x + _spacing.x))));
    const int fitY = std::max(1, static_cast<int>(std::floor((h + _spacing.y + 0.001f) / (_cellSize.y + _spacing.y))));
    if (_startAxis == GridAxis::Horizontal) {
        const int cols = std::min(n, fitX);
        return {cols, CeilDiv(n, cols)};
    }
    const int rows = std::min(n, fitY);
    return {CeilDiv(n, rows), rows};
}

glm::vec2 GridLayoutGroup::PreferredSize() const {
    std::vector<RectTransform*> children;
    LaidOutChildren(GetGameObject(), children);
    const glm::ivec2 grid = GridSize(static_cast<int>(children.size()));
    const glm::vec2 cells(grid);
    // The clamp on the gaps keeps an empty grid from counting -1 of them, leaving just the
    // padding.
    const glm::vec2 block = glm::max(cells * _cellSize + glm::max(cells - 1.0f, 0.0f) * _spacing, glm::vec2(0.0f));
    return block + glm::vec2(_padding.left + _padding.right, _padding.top + _padding.bottom);
}

void GridLayoutGroup::ApplyLayout() {
    const RectTransform* self = GetGameObject().GetComponent<RectTransform>();
    if (!self) return;
    std::vector<RectTransform*> children;
    LaidOutChildren(GetGameObject(), children);
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const glm::ivec2 grid = GridSize(n);
    const int cols = std::max(1, grid.x), rows = std::max(1, grid.y);
    const glm::vec2 size = self->Rect().Size();
    const glm::vec2 available(size.x - _padding.left - _padding.right, size.y - _padding.top - _padding.bottom);
    const glm::vec2 block(static_cast<float>(cols) * _cellSize.x + static_cast<float>(cols - 1) * _spacing.x,
                          static_cast<float>(rows) * _cellSize.y + static_cast<float>(rows - 1) * _spacing.y);
    const int a = static_cast<int>(_alignment);
    // The alignment's number is read as a 3 by 3 table, column a % 3 and row a / 3. Value 5 gives
    // column 2 and row 1: all of the spare width, half of the spare height.
    const glm::vec2 alignOffset = (available - block) * glm::vec2(static_cast<float>(a % 3), static_cast<float>(a / 3)) * 0.5f;
    const bool fromRight = _startCorner == GridCorner::UpperRight || _startCorner == GridCorner::LowerRight;
    const bool fromBottom = _startCorner == GridCorner::LowerLeft || _startCorner == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // Child 4 lands at column 1, row 1 when filling rows of 3 columns, and at column 2, row 0
        // when filling columns of 2 rows.
        int x = _startAxis == GridAxis::Horizontal ? i % cols : i / rows;
        int y = _startAxis == GridAxis::Horizontal ? i / cols : i % rows;
        if (fromRight) x = cols - 1 - x;
        if (fromBottom) y = rows - 1 - y;
        RectTransform* child = children[static_cast<size_t>(i)];
        const glm::vec2 topLeft(_padding.left + alignOffset.x + static_cast<float>(x) * (_cellSize.x + _spacing.x),
                                -(_padding.top + alignOffset.y + static_cast<float>(y) * (_cellSize.y + _spacing.y)));
        const glm::vec2 pivot = child->Pivot();
        child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        child->SetSizeDelta(_cellSize);
        // The anchored position places the pivot, so the cell's corner is moved to it: a 100 by
        // 100 cell with a centred pivot adds (50, -50).
        child->SetAnchoredPosition(topLeft + glm::vec2(_cellSize.x * pivot.x, -_cellSize.y * (1.0f - pivot.y)));
    }
}

}  // namespace engine
