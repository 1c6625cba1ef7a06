// The animator component: plays the states of a shared controller on its object, driven by triggers and
// parameters, and reports animation events, state enter/exit and the end of non-looping states.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime, Manual };

class Animator : public Component {
public:
    using EventCallback = std::function<void(const AnimatorStateInfo& state, std::string_view eventName)>;
    using StateCallback = std::function<void(const AnimatorStateInfo& state)>;

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    // A copy shares the controller and the float sink and starts afresh; listeners stay with the original,
    // since they belong to the original's neighbours (each copy's components register their own).
    Animator(const Animator& other);

    static int32_t StringToHash(std::string_view name) { return AnimatorController::StringToHash(name); }

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& RuntimeController() const { return _controller; }

    // Parameters. An unknown name, or a trigger set as a value or the other way round, asserts; release reports
    // it (an unknown name once per animator) and otherwise ignores it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Switches to the state at the next step (before transitions are tried); replaying a state restarts it.
    // An unknown state asserts (release: logged and ignored).
    void Play(std::string_view state, float normalizedTime = 0.0f);
    void Play(int32_t stateHash, float normalizedTime = 0.0f);

    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    bool IsInState(std::string_view state) const;
    bool HasState(int32_t stateHash) const;

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    AnimatorUpdateMode UpdateMode() const { return _updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { _updateMode = mode; }
    // Off (the default): switching the object off resets the animator to its default state and parameters.
    bool KeepStateOnDisable() const { return _keepStateOnDisable; }
    void SetKeepStateOnDisable(bool keep) { _keepStateOnDisable = keep; }
    // Where named floats of clips go first (material floats, for instance); copied with the animator.
    void SetFloatSink(FloatPropertySink sink) { _floatSink = std::move(sink); }

    // Advances by dt seconds now: state switch or one transition, then time, pose, events, end of state.
    void Step(float dt);
    // Back to the default state at the next step, parameters at their defaults.
    void Rebind();

    int AddEventListener(EventCallback callback);
    int AddStateEnterListener(StateCallback callback);
    int AddStateExitListener(StateCallback callback);
    // A non-looping state reached the end of its clip (once per entry).
    int AddStateEndedListener(StateCallback callback);
    void RemoveListener(int id);

    void OnDisable() override;
    void Update() override;

private:
    enum class ListenerKind { Event, Enter, Exit, Ended };
    struct Listener {
        int id = 0;
        ListenerKind kind = ListenerKind::Event;
        EventCallback onEvent;
        StateCallback onState;
    };

    void ResetRuntime();
    int ParameterIndex(std::string_view name) const;
    void SetParameter(std::string_view name, float value, bool trigger);
    AnimatorStateInfo InfoFor(int state) const;
    float StateLength(int state) const;
    float StateRate(int state) const;
    int FindTransition() const;
    bool ConditionHolds(const AnimatorCondition& c) const;
    // Each returns false when a callback reset or switched off the animator; the step then stops.
    bool Enter(int state, float normalizedTime);
    bool Exit();
    bool Notify(ListenerKind kind, const AnimatorStateInfo& info, std::string_view eventName = {});
    bool ChooseState(const AnimatorController& controller);
    void AdvanceState(const AnimatorController& controller, float dt, uint32_t run);
    int AddListener(Listener listener);

    std::shared_ptr<const AnimatorController> _controller;
    FloatPropertySink _floatSink;
    float _speed = 1.0f;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
    bool _keepStateOnDisable = false;

    // Runtime state; not copied.
    std::vector<float> _values;
    int _current = -1;
    int _pendingPlay = -1;
    float _pendingTime = 0.0f;
    float _stateTime = 0.0f;  // clip seconds since the state was entered
    bool _started = false;
    bool _justEntered = false;
    bool _endReported = false;
    bool _stepping = false;
    uint32_t _runId = 0;  // bumped on every reset, so a step notices a callback that reset us
    ClipBinding _binding;
    std::vector<Listener> _listeners;
    int _nextListenerId = 1;
    int _dispatchDepth = 0;
    mutable std::vector<std::string> _warnedNames;
};

}  // namespace engine
