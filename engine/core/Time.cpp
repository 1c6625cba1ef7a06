/*
 * Measures real time from the steady clock and answers for the frame delta, which depends on
 * whether a fixed step is running.
 */
#include "engine/core/Time.h"

#include <chrono>

namespace engine {

namespace {
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// The steady clock's zero point is arbitrary, so the start is subtracted.
SystemClock::SystemClock() : _origin(SteadySeconds()) {}
double SystemClock::Now() { return SteadySeconds() - _origin; }

float Time::DeltaTime() { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
float Time::UnscaledDeltaTime() { return _inFixedStep ? _fixedDeltaTime : _unscaledDeltaTime; }

// The fields are static and would otherwise carry over from an earlier World.
void Time::Reset() {
    _time = _unscaledTime = _realtime = _fixedTime = 0.0;
    _deltaTime = _unscaledDeltaTime = 0.0f;
    _fixedDeltaTime = 0.02f;
    _timeScale = 1.0f;
    _maximumDeltaTime = 1.0f / 3.0f;
    _frameCount = 0;
    _fixedStepCount = 0;
    _inFixedStep = false;
}

}  // namespace engine
