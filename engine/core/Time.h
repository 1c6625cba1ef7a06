// Game time: scaled and unscaled frame time, the fixed physics step, time scale, real time and frame count.
#pragma once

#include <memory>

namespace engine {

// Where real time comes from. Tests and headless runs use FixedClock so that a run is reproducible.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock started; called once per frame.
    virtual double Now() = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock();
    double Now() override;

private:
    double _origin;
};

// Advances by a fixed step at every call: each frame lasts exactly `step` seconds.
class FixedClock final : public Clock {
public:
    explicit FixedClock(double step = 1.0 / 60.0) : _step(step) {}
    double Now() override {
        _now += _step;
        return _now;
    }
    void SetStep(double step) { _step = step; }

private:
    double _step;
    double _now = 0.0;
};

class Time {
public:
    static float DeltaTime();  // scaled; the fixed step while inside FixedUpdate
    static float UnscaledDeltaTime();
    static float TimeSinceLevelLoad() { return static_cast<float>(_time); }
    static double CurrentTime() { return _time; }  // scaled seconds since start
    static double UnscaledTime() { return _unscaledTime; }
    static double RealtimeSinceStartup() { return _realtime; }
    static float FixedDeltaTime() { return _fixedDeltaTime; }
    static void SetFixedDeltaTime(float step) { _fixedDeltaTime = step; }
    static double FixedTime() { return _fixedTime; }
    static float TimeScale() { return _timeScale; }
    static void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    static float MaximumDeltaTime() { return _maximumDeltaTime; }
    static void SetMaximumDeltaTime(float seconds) { _maximumDeltaTime = seconds; }
    static int FrameCount() { return _frameCount; }
    static long FixedStepCount() { return _fixedStepCount; }
    static bool InFixedTimeStep() { return _inFixedStep; }

private:
    friend class World;
    static void Reset();

    static inline double _time = 0.0;
    static inline double _unscaledTime = 0.0;
    static inline double _realtime = 0.0;
    static inline double _fixedTime = 0.0;
    static inline float _deltaTime = 0.0f;
    static inline float _unscaledDeltaTime = 0.0f;
    static inline float _fixedDeltaTime = 0.02f;
    static inline float _timeScale = 1.0f;
    static inline float _maximumDeltaTime = 1.0f / 3.0f;
    static inline int _frameCount = 0;
    static inline long _fixedStepCount = 0;
    static inline bool _inFixedStep = false;
};

}  // namespace engine
