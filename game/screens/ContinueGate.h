// Holds a continue button back for a while after a screen opens, so that a tap meant for the board does not
// skip the screen. Counted in game time, so it works whether or not the screen is active yet.
#pragma once

#include "engine/core/ObjRef.h"
#include "engine/core/Time.h"
#include "game/ui/UiButton.h"

namespace Tierfall {

class ContinueGate {
public:
    void Close(float waitTime, UiPackage::UiButton* button) {
        _openAt = engine::Time::CurrentTime() + waitTime;
        _enabled = waitTime <= 0.0f;
        _button = button;
        if (button) button->SetInteractable(_enabled);
    }
    // True once the wait is over; the button turns interactable then.
    bool Refresh() {
        if (!_enabled && engine::Time::CurrentTime() >= _openAt - 1e-9) {
            _enabled = true;
            if (UiPackage::UiButton* button = _button.Get()) button->SetInteractable(true);
        }
        return _enabled;
    }
    bool Enabled() const { return _enabled; }

private:
    double _openAt = 0.0;
    bool _enabled = true;
    engine::ObjRef<UiPackage::UiButton> _button;
};

}  // namespace Tierfall
