// Makes its toggles exclusive: switching one on switches the one that was on off. With allowSwitchOff false a
// click on the toggle that is on leaves it on, so one stays on once any has been.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"

namespace engine {

class Toggle;

class ToggleGroup final : public Component {
public:
    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool allow) { _allowSwitchOff = allow; }

    // Toggle::SetGroup calls these.
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // A member was switched on: every other member that is on goes off (with its listeners told).
    void NotifyToggleOn(Toggle* toggle);
    // Whether a member may go off by a click (false when it is the only one on and switching off is not allowed).
    bool CanSwitchOff(const Toggle* toggle) const;

    bool AnyTogglesOn() const;
    // The first member that is on, or null.
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff();
    int Count() const;

private:
    std::vector<ObjRef<Toggle>> _toggles;
    bool _allowSwitchOff = false;
};

}  // namespace engine
