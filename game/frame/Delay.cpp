/*
 * Wraps a Timer in a component: Start may begin the countdown, Initialize makes the timer on first
 * use, and the timer's events reach the virtual Tick and EndOfCountdown, which pass them on to
 * outside listeners.
 */
#include "game/frame/Delay.h"

namespace TovPackages::TimerUtils {

Delay::Delay(const Delay& other)
    : Component(other), _atStart(other._atStart), _tickPeriod(other._tickPeriod), _delay(other._delay) {}

void Delay::Start() {
    if (_atStart) StartCountdown();
}

void Delay::Initialize() {
    if (_isInitialized) return;
    _isInitialized = true;
    _timer = std::make_shared<Timer>(_delay, 0.0f, false);
    // Dispose unbinds these when the component goes, so the captured pointer never outlives it.
    _timer->Ticked.Add([this](Timer& timer) { Tick(timer); });
    _timer->Stopped.Add([this](Timer& timer) { EndOfCountdown(timer); });
}

void Delay::StartCountdown() {
    Initialize();
    // The timer got _delay when it was made; a later change to _delay is not read here.
    _timer->Start(_timer->Duration());
}

void Delay::Tick(Timer& timer) { DelayTicked.Invoke(timer); }

void Delay::EndOfCountdown(Timer& timer) { DelayEnded.Invoke(timer); }

void Delay::OnDestroy() {
    if (_timer) _timer->Dispose();
}

}  // namespace TovPackages::TimerUtils
