// An on/off switch: a click flips it; the check graphic shows while it is on.
#pragma once

#include "engine/core/ObjRef.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle final : public Selectable {
public:
    void Start() override;

    bool IsOn() const { return _isOn; }
    // Tells the listeners when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* CheckGraphic() const { return _graphic.Get(); }
    void SetCheckGraphic(Graphic* graphic);
    UiEvent<bool>& OnValueChanged() { return _onValueChanged; }

    void OnPointerClick(const PointerEventData& data) override;

private:
    void ShowState();

    bool _isOn = true;
    ObjRef<Graphic> _graphic;
    UiEvent<bool> _onValueChanged;
};

}  // namespace engine
