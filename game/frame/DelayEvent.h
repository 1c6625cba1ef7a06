// A delay that raises a scene-set event when it ends.
#pragma once

#include <functional>

#include "game/frame/Delay.h"

namespace TovPackages::TimerUtils {

class DelayEvent : public Delay {
public:
    DelayEvent() = default;
    DelayEvent(const DelayEvent& other) : Delay(other), _endEvent(other._endEvent) {}

    // Set in the scene; may be empty. Raised before DelayEnded.
    std::function<void()> _endEvent;

protected:
    void EndOfCountdown(Timer& timer) override;
};

}  // namespace TovPackages::TimerUtils
