// A value between a minimum and a maximum, set by pressing or dragging along the slider; a fill rectangle and a
// handle follow the value.
#pragma once

#include "engine/core/ObjRef.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable {
public:
    void Start() override;

    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    void SetRange(float min, float max);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole);
    float Value() const { return _value; }
    // Clamped to the range (and rounded for whole numbers); tells the listeners when it changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(_min + (_max - _min) * n); }

    SliderDirection Direction() const { return _direction; }
    void SetDirection(SliderDirection d) { _direction = d; }
    // Anchored to cover the part from the start to the value.
    void SetFillRect(RectTransform* fill);
    // Anchored at the value along the slider.
    void SetHandleRect(RectTransform* handle);
    UiEvent<float>& OnValueChanged() { return _onValueChanged; }

    bool TakesDrag() const override { return true; }
    bool DragsImmediately() const override { return true; }
    void OnDrag(const PointerEventData& data) override;

private:
    float Clean(float value) const;
    void UpdateVisuals();

    float _min = 0.0f;
    float _max = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
    SliderDirection _direction = SliderDirection::LeftToRight;
    ObjRef<RectTransform> _fill;
    ObjRef<RectTransform> _handle;
    UiEvent<float> _onValueChanged;
};

}  // namespace engine
