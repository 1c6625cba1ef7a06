// A countdown advanced by the time system at every physics step, reporting its progress through events.
//
// Timers are shared: make them with std::make_shared. While running, the time system holds one too, so a
// started timer keeps going until it stops even when its maker lets go of it.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/ObjRef.h"
#include "game/base/CallbackList.h"

namespace TovPackages::TimerUtils {

class TimeSystem;
class Timer;

// The callback of every timer event: the timer that raised it.
using TimeEvent = std::function<void(Timer&)>;
using TimeEventList = Ostrel::CallbackList<Timer&>;

class Timer : public std::enable_shared_from_this<Timer> {
public:
    Timer() = default;
    Timer(float duration, float tickRate, bool loop) : _tickRate(tickRate), _duration(duration), _loop(loop) {}
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    /// Seconds between Ticked events; 0 ticks at every update.
    float _tickRate = 0.0f;

    /// Restarts from zero and registers with the time system; a positive duration replaces the timer's own.
    void Start(float duration = 0.0f);
    /// Advances by delta seconds (the time system calls this with the physics-step length).
    void Update(float delta);
    /// Zeroes the progress, unregisters and raises Stopped.
    void Stop();
    /// Zeroes the progress and clears the running flag, quietly.
    void Reset();
    /// Removes every callback from all six events.
    void Unbind();
    /// Reset and Unbind, and lets go of the time system: the timer is done with.
    void Dispose();

    float StartTime() const { return _startTime; }
    float Past() const { return _past; }
    float PastNormalized() const;
    float Left() const { return _duration - _past; }
    float LeftNormalized() const { return 1.0f - PastNormalized(); }
    float Duration() const { return _duration; }
    bool IsOver() const { return _past >= _duration; }
    int TickCount() const { return _tickCount; }
    int LoopCount() const { return _loopCount; }

    bool IsRunning() const { return _isRunning; }
    /// A change raises Resumed (now running) or Paused; a paused timer stays registered and keeps its progress.
    void SetIsRunning(bool running);

    TimeEventList Started;
    TimeEventList Ticked;
    TimeEventList Paused;
    TimeEventList Resumed;
    TimeEventList Looped;
    TimeEventList Stopped;

private:
    void Raise(TimeEventList& event);
    void Zero();

    float _duration = 0.0f;
    bool _loop = false;
    float _startTime = 0.0f;
    float _past = 0.0f;
    int _tickCount = 0;
    int _loopCount = 0;
    bool _isRunning = false;
    engine::ObjRef<TimeSystem> _timeSystem;
};

}  // namespace TovPackages::TimerUtils
