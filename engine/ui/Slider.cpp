/*
 * Keeps a value within a range and mirrors it in the anchors of a fill and a handle. A drag
 * becomes a fraction of the slider's screen rectangle, then a value, and so ends in SetValue like
 * a change from code. SetValue cleans the value, stores it, moves the visuals and tells the
 * listeners, in that order.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::Start() { UpdateVisuals(); }

void Slider::SetRange(float min, float max) {
    _min = std::min(min, max);
    _max = std::max(min, max);
    SetValue(_value);
    // SetValue returns early when the value still fits, yet it sits elsewhere in the new range: 5
    // is at 0.5 of 0..10 but at 0.25 of 0..20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    SetValue(_value);
}

float Slider::Clean(float value) const {
    float v = std::clamp(value, _min, _max);
    if (_wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float value) {
    const float v = Clean(value);
    if (v == _value) return;
    _value = v;
    UpdateVisuals();
    _onValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float value) {
    _value = Clean(value);
    UpdateVisuals();
}

// An empty range gives 0 instead of a division by zero.
float Slider::NormalizedValue() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0f; }

void Slider::SetFillRect(RectTransform* fill) {
    _fill = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    _handle = handle;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    const bool horizontal = _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft;
    const bool reversed = _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
    if (RectTransform* fill = _fill.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        const int axis = horizontal ? 0 : 1;
        if (reversed) {
            // With n at 0.3 a reversed fill spans 0.7 to 1, an unreversed one 0 to 0.3.
            lo[axis] = 1.0f - n;
        } else {
            hi[axis] = n;
        }
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = _handle.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        const int axis = horizontal ? 0 : 1;
        // Equal anchors pin the handle to a point on this axis; the other axis keeps its full 0 to
        // 1.
        lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::OnDrag(const PointerEventData& data) {
    if (!IsInteractable()) return;
    const RectTransform* rt = GetGameObject().GetComponent<RectTransform>();
    if (!rt) return;
    const UiRect r = rt->ScreenRect();
    const bool horizontal = _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft;
    const bool reversed = _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
    const float length = horizontal ? r.Width() : r.Height();
    if (length <= 0.0f) return;
    float n = horizontal ? (data.position.x - r.min.x) / length : (data.position.y - r.min.y) / length;
    // A pointer past either end counts as that end.
    n = std::clamp(n, 0.0f, 1.0f);
    SetNormalizedValue(reversed ? 1.0f - n : n);
}

}  // namespace engine
