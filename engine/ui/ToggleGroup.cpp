/*
 * Keeps the member list and enforces exclusivity by calling back into the toggles. A toggle that
 * goes on calls NotifyToggleOn, which puts the others off through SetIsOn; a switch-off does not
 * notify the group, so the calls do not circle back. Member references may come back null, and the
 * loops pass over those.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (!toggle) return;
    for (const auto& ref : _toggles)
        if (ref.Get() == toggle) return;
    _toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // Entries that no longer resolve are swept out along with it.
    std::erase_if(_toggles, [&](const ObjRef<Toggle>& ref) { return !ref.Get() || ref.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
    // A copy: a listener told of a switch-off may change the group.
    const std::vector<ObjRef<Toggle>> members = _toggles;
    for (const auto& ref : members)
        if (Toggle* other = ref.Get(); other && other != toggle && other->IsOn()) other->SetIsOn(false);
}

bool ToggleGroup::CanSwitchOff(const Toggle* toggle) const {
    if (_allowSwitchOff) return true;
    // Another member still on, possible after SetIsOnWithoutNotify, lets this one go off.
    for (const auto& ref : _toggles)
        if (const Toggle* other = ref.Get(); other && other != toggle && other->IsOn()) return true;
    return false;
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
    for (const auto& ref : _toggles)
        if (Toggle* toggle = ref.Get(); toggle && toggle->IsOn()) return toggle;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool allow = _allowSwitchOff;
    _allowSwitchOff = true;
    const std::vector<ObjRef<Toggle>> members = _toggles;
    for (const auto& ref : members)
        if (Toggle* toggle = ref.Get()) toggle->SetIsOn(false);
    _allowSwitchOff = allow;
}

int ToggleGroup::Count() const {
    return static_cast<int>(std::count_if(_toggles.begin(), _toggles.end(), [](const auto& ref) { return ref.Get(); }));
}

}  // namespace engine
