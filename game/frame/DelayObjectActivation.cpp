/*
 * One loop serves both ends of the delay: Start gives the objects the opposite of _toActive,
 * EndOfCountdown gives them _toActive itself.
 */
#include "game/frame/DelayObjectActivation.h"

namespace TovPackages::TimerUtils {

void DelayObjectActivation::Start() {
    SetObjectsActive(!_toActive);
    Delay::Start();
}

void DelayObjectActivation::EndOfCountdown(Timer& timer) {
    // Switched first, so DelayEnded listeners already find the objects in their final state.
    SetObjectsActive(_toActive);
    DelayEnded.Invoke(timer);
}

void DelayObjectActivation::SetObjectsActive(bool active) {
    for (const auto& object : _objects)
        if (engine::GameObject* target = object.Get()) target->SetActive(active);
}

}  // namespace TovPackages::TimerUtils
