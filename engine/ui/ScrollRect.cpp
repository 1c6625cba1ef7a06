/*
 * Slides a content rectangle under a viewport by dragging, by the wheel or by a normalized
 * position. These routes meet in MoveContentTo, which moves the content, clamps it and reports a
 * change. Edges are compared in screen pixels while the content is positioned in its parent's
 * units, so PixelsToContentUnits stands between the two. LateUpdate clamps once more for layout
 * changes made elsewhere, and that path raises no event.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Offset (pixels) that brings [cMin, cMax] back over [vMin, vMax] along one axis; a short content keeps its
// `pinHigh` edge (top) or low edge (left) at the viewport's.
float AxisCorrection(float cMin, float cMax, float vMin, float vMax, bool pinHigh) {
    // Content of 0 to 50 in a viewport of 0 to 200 moves by 150 when pinned high and stays put
    // when pinned low.
    if (cMax - cMin <= vMax - vMin) return pinHigh ? vMax - cMax : vMin - cMin;
    // Longer content may not leave a gap at either end: 20 to 320 over 0 to 200 is moved by -20.
    if (cMin > vMin) return vMin - cMin;
    if (cMax < vMax) return vMax - cMax;
    return 0.0f;
}

}  // namespace

void ScrollRect::Awake() { EnsureRectTransform(GetGameObject()); }

void ScrollRect::LateUpdate() { Clamp(); }

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = _viewport.Get()) return v;
    return GetGameObject().GetComponent<RectTransform>();
}

glm::vec2 ScrollRect::PixelsToContentUnits(glm::vec2 pixels) const {
    const RectTransform* content = _content.Get();
    const RectTransform* parent = content ? content->ParentRect() : nullptr;
    // The parent's scale is the right one, because the content's own scale does not affect its
    // anchored position.
    glm::vec2 scale = parent ? parent->ComputeFrame().scale : glm::vec2(1.0f);
    scale = glm::max(glm::abs(scale), glm::vec2(1e-6f));
    return pixels / scale;
}

void ScrollRect::MoveContentTo(glm::vec2 anchored) {
    RectTransform* content = _content.Get();
    if (!content) return;
    const glm::vec2 before = NormalizedPosition();
    content->SetAnchoredPosition(anchored);
    Clamp();
    const glm::vec2 after = NormalizedPosition();
    // Compared after clamping, so pushing against an end that is already reached stays silent.
    if (after != before) _onValueChanged.Invoke(after);
}

void ScrollRect::Clamp() {
    RectTransform* content = _content.Get();
    RectTransform* viewport = Viewport();
    // Other movement types let the content go past the viewport's edges.
    if (!content || !viewport || _movement != MovementType::Clamped) return;
    const UiRect c = content->ScreenRect();
    const UiRect v = viewport->ScreenRect();
    glm::vec2 fix(0.0f);
    if (_horizontal) fix.x = AxisCorrection(c.min.x, c.max.x, v.min.x, v.max.x, false);
    if (_vertical) fix.y = AxisCorrection(c.min.y, c.max.y, v.min.y, v.max.y, true);
    if (fix != glm::vec2(0.0f)) content->SetAnchoredPosition(content->AnchoredPosition() + PixelsToContentUnits(fix));
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    const RectTransform* content = _content.Get();
    const RectTransform* viewport = Viewport();
    if (!content || !viewport) return glm::vec2(0.0f);
    const UiRect c = content->ScreenRect();
    const UiRect v = viewport->ScreenRect();
    // The values for an axis with nothing to scroll: left and top, the edges that Clamp pins short
    // content to.
    glm::vec2 n(0.0f, 1.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float room = c.Size()[axis] - v.Size()[axis];
        // 0 means the low edges meet and 1 the high edges. Content 500 high in a viewport of 200
        // has 300 of room; with its bottom 100 below the viewport's, the value is 1/3.
        if (room > 0.0f) n[axis] = std::clamp((v.min[axis] - c.min[axis]) / room, 0.0f, 1.0f);
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 n) {
    RectTransform* content = _content.Get();
    const RectTransform* viewport = Viewport();
    if (!content || !viewport) return;
    const UiRect c = content->ScreenRect();
    const UiRect v = viewport->ScreenRect();
    glm::vec2 move(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float room = c.Size()[axis] - v.Size()[axis];
        if (room <= 0.0f) continue;
        // The inverse of NormalizedPosition: with 300 of room, 0.5 puts the content's low edge 150
        // below the viewport's.
        const float wantMin = v.min[axis] - std::clamp(n[axis], 0.0f, 1.0f) * room;
        move[axis] = wantMin - c.min[axis];
    }
    if (!_horizontal) move.x = 0.0f;
    if (!_vertical) move.y = 0.0f;
    MoveContentTo(content->AnchoredPosition() + PixelsToContentUnits(move));
}

void ScrollRect::SetVerticalNormalizedPosition(float n) { SetNormalizedPosition({NormalizedPosition().x, n}); }

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    if (RectTransform* content = _content.Get()) _dragStartContent = content->AnchoredPosition();
    // From where the finger went down, so the content stays under it once the drag threshold is passed.
    _dragStartPointer = data.pressPosition;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    glm::vec2 moved = PixelsToContentUnits(data.position - _dragStartPointer);
    if (!_horizontal) moved.x = 0.0f;
    if (!_vertical) moved.y = 0.0f;
    // Measured from the start of the drag and not from the last event, so a pointer that
    // overshoots a clamped end must come back to that point before the content moves again.
    MoveContentTo(_dragStartContent + moved);
}

void ScrollRect::OnScroll(const PointerEventData& data) {
    RectTransform* content = _content.Get();
    if (!content) return;
    // Wheel up shows what is above: the content moves down.
    glm::vec2 step(data.scrollDelta.x * _sensitivity, -data.scrollDelta.y * _sensitivity);
    if (!_horizontal) step.x = 0.0f;
    if (!_vertical) step.y = 0.0f;
    // The wheel step is added as it is, without pixel conversion, so the sensitivity counts in the
    // units of the content's parent.
    MoveContentTo(content->AnchoredPosition() + step);
}

}  // namespace engine
