#include "game/ui/TimedTransition.h"

#include <algorithm>

namespace UiPackage {

void TimedTransition::Begin(float remaining) {
    _remainingTime = std::max(remaining, 0.0f);
    _running = true;
}

bool TimedTransition::Advance(float deltaTime, float& progress) {
    if (!_running) return false;
    _remainingTime -= deltaTime;
    // A duration of zero or less (a broken setting) jumps to the end instead of dividing by zero.
    progress = _duration > 0.0f ? std::clamp((_duration - _remainingTime) / _duration, 0.0f, 1.0f) : 1.0f;
    if (_remainingTime > 0.0f) return false;
    _remainingTime = 0.0f;
    _running = false;
    progress = 1.0f;
    return true;
}

}  // namespace UiPackage
