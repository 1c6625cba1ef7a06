// Lays its active children out in a grid of equal cells, row by row or column by column from a start corner.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace engine {

struct RectOffset {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup final : public Component {
public:
    void Awake() override;
    void LateUpdate() override { ApplyLayout(); }

    RectOffset Padding() const { return _padding; }
    void SetPadding(RectOffset p) { _padding = p; }
    glm::vec2 CellSize() const { return _cellSize; }
    void SetCellSize(glm::vec2 s) { _cellSize = s; }
    glm::vec2 Spacing() const { return _spacing; }
    void SetSpacing(glm::vec2 s) { _spacing = s; }
    void SetStartCorner(GridCorner c) { _startCorner = c; }
    void SetStartAxis(GridAxis a) { _startAxis = a; }
    // Where the block of cells sits when it is smaller than the rectangle.
    void SetChildAlignment(TextAnchor a) { _alignment = a; }
    void SetConstraint(GridConstraint c, int count = 1) { _constraint = c, _constraintCount = count < 1 ? 1 : count; }

    // Columns and rows for this many children in the current rectangle.
    glm::ivec2 GridSize(int childCount) const;
    // The size the grid needs (padding included) for its active children.
    glm::vec2 PreferredSize() const;
    // Places every active child now (the canvas walk and LateUpdate call it).
    void ApplyLayout();

private:
    RectOffset _padding;
    glm::vec2 _cellSize{100.0f, 100.0f};
    glm::vec2 _spacing{0.0f};
    GridCorner _startCorner = GridCorner::UpperLeft;
    GridAxis _startAxis = GridAxis::Horizontal;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    GridConstraint _constraint = GridConstraint::Flexible;
    int _constraintCount = 2;
};

}  // namespace engine
