// A component that runs one timer and reports its ticks and its end; subclasses act when it ends.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/frame/Timer.h"

namespace TovPackages::TimerUtils {

class Delay : public engine::Component {
public:
    // Set in the scene.
    bool _atStart = true;      // start counting at the first frame
    float _tickPeriod = 0.0f;  // kept for the scene data; the timer ticks at every physics step
    float _delay = 0.0f;       // seconds

    TimeEventList DelayTicked;
    TimeEventList DelayEnded;

    // The first frame: starts counting when _atStart.
    void Start() override;
    /// Makes the timer (once) and subscribes to it.
    virtual void Initialize();
    /// Starts, or starts over, counting _delay seconds.
    virtual void StartCountdown();
    void OnDestroy() override;

    /// The running timer; null before the first start.
    const std::shared_ptr<Timer>& GetTimer() const { return _timer; }

protected:
    Delay() = default;
    // A copy takes the settings only; it makes its own timer when it starts.
    Delay(const Delay& other);

    virtual void Tick(Timer& timer);
    virtual void EndOfCountdown(Timer& timer);

    std::shared_ptr<Timer> _timer;

private:
    bool _isInitialized = false;
};

}  // namespace TovPackages::TimerUtils
