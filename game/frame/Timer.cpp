#include "game/frame/Timer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/frame/ServiceLocator.h"
#include "game/frame/TimeSystem.h"

namespace TovPackages::TimerUtils {

void Timer::Start(float duration) {
    if (duration > 0.0f) _duration = duration;
    _startTime = static_cast<float>(engine::Time::RealtimeSinceStartup());
    _past = 0.0f;
    // A restart counts its loops and ticks afresh; otherwise a looping timer restarted after n loops would
    // stay silent for its first n periods.
    _tickCount = 0;
    _loopCount = 0;
    _isRunning = true;
    TimeSystem* system = Ostrel::ServiceLocator::GetSystem<TimeSystem>();
    _timeSystem = system;
    std::shared_ptr<Timer> self = weak_from_this().lock();
    if (!system) {
        engine::Debug::LogError("Timer: no TimeSystem is registered, so the timer will not advance");
    } else if (!self) {
        engine::Debug::LogError("Timer: started without a shared owner (make timers with std::make_shared), so "
                                "it will not advance");
    } else {
        system->AddTimer(self);
    }
    Raise(Started);
}

void Timer::Update(float delta) {
    if (!_isRunning) return;
    _past += delta;
    if (_tickRate <= 0.0f) {
        ++_tickCount;
        Raise(Ticked);
    } else if (static_cast<double>(_tickCount) < std::floor(static_cast<double>(_past) / _tickRate)) {
        // One tick per update at most, as with loops.
        ++_tickCount;
        Raise(Ticked);
    }
    // A Ticked handler may have stopped or paused the timer; its progress is then no longer this update's.
    if (!_isRunning) return;
    if (_past < _duration) return;
    if (_loop) {
        // Infinite for a zero duration: such a timer loops at every update.
        const double loops = std::floor(static_cast<double>(_past) / static_cast<double>(_duration));
        if (static_cast<double>(_loopCount) < loops) {
            ++_loopCount;
            Raise(Looped);
        }
    } else {
        Stop();
    }
}

void Timer::Stop() {
    Zero();
    _isRunning = false;
    if (TimeSystem* system = _timeSystem.Get()) system->RemoveTimer(*this);
    Raise(Stopped);
}

void Timer::Reset() {
    Zero();
    _isRunning = false;
}

void Timer::Unbind() {
    Started.Clear();
    Ticked.Clear();
    Paused.Clear();
    Resumed.Clear();
    Looped.Clear();
    Stopped.Clear();
}

void Timer::Dispose() {
    Reset();
    Unbind();
    // Quietly out of the time system too, which would otherwise hold a dead timer for good.
    if (TimeSystem* system = _timeSystem.Get()) system->RemoveTimer(*this);
    _timeSystem.Reset();
}

float Timer::PastNormalized() const {
    if (!(_duration > 0.0f)) return _past >= _duration ? 1.0f : 0.0f;
    return std::clamp(_past / _duration, 0.0f, 1.0f);
}

void Timer::SetIsRunning(bool running) {
    if (running == _isRunning) return;
    _isRunning = running;
    Raise(running ? Resumed : Paused);
}

void Timer::Raise(TimeEventList& event) {
    // A handler may drop the last outside owner; the timer must outlive its own event.
    std::shared_ptr<Timer> keepAlive = weak_from_this().lock();
    event.Invoke(*this);
}

void Timer::Zero() {
    _tickCount = 0;
    _loopCount = 0;
    _startTime = 0.0f;
    _past = 0.0f;
}

}  // namespace TovPackages::TimerUtils
