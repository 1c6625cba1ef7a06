// An on/off switch: a click flips it; the check graphic shows while it is on. In a group, switching it on
// switches the group's other toggles off.
#pragma once

#include "engine/core/ObjRef.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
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
    ToggleGroup* Group() const { return _group.Get(); }
    // Joins the group (leaving any earlier one); a toggle that is on switches the group's others off.
    void SetGroup(ToggleGroup* group);
    void OnDestroy() override;

    void OnPointerClick(const PointerEventData& data) override;

private:
    void ShowState();

    bool _isOn = true;
    ObjRef<Graphic> _graphic;
    ObjRef<ToggleGroup> _group;
    UiEvent<bool> _onValueChanged;
};

}  // namespace engine
