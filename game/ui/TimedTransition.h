// The clock shared by the fade and blur transitions: a blend from one value to another over a duration of game
// time, reversible while it runs.
#pragma once

namespace UiPackage {

class TimedTransition {
public:
    explicit TimedTransition(float duration) : _duration(duration) {}

    float Duration() const { return _duration; }
    void SetDuration(float duration) { _duration = duration; }
    float RemainingTime() const { return _remainingTime; }
    bool Running() const { return _running; }

    // Starts counting: `remaining` is the time the new blend takes.
    void Begin(float remaining);
    // Stops counting without finishing.
    void Cancel() { _running = false, _remainingTime = 0.0f; }
    // Subtracts the frame time; the blend factor 0..1 goes to `progress`. True on the frame the time runs out.
    bool Advance(float deltaTime, float& progress);

private:
    float _duration;
    float _remainingTime = 0.0f;
    // A blend started with no time left still finishes, at the next frame.
    bool _running = false;
};

}  // namespace UiPackage
