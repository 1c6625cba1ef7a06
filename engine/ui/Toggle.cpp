/*
 * Keeps the on/off value, the check graphic and the group in step: a click first needs the group's
 * consent to go off, then passes through SetIsOn, which stores the value before the group and the
 * listeners hear of it.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::Start() { ShowState(); }

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    _isOn = on;
    ShowState();
    // The others go off first, so that listeners see the old one leave before the new one arrives.
    if (_isOn)
        if (ToggleGroup* group = _group.Get()) group->NotifyToggleOn(this);
    _onValueChanged.Invoke(_isOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get()) old->UnregisterToggle(this);
    _group = group;
    if (!group) return;
    group->RegisterToggle(this);
    if (_isOn) group->NotifyToggleOn(this);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* group = _group.Get()) group->UnregisterToggle(this);
}

// The group is not told either, so its other toggles stay as they are.
void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowState();
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
    _graphic = graphic;
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* g = _graphic.Get()) g->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // The group can refuse only a click; SetIsOn(false) from code does not ask it.
    if (_isOn)
        if (ToggleGroup* group = _group.Get(); group && !group->CanSwitchOff(this)) return;
    SetIsOn(!_isOn);
}

}  // namespace engine
