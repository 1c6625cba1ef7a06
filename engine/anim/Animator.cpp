/*
 * Runs a state machine over a shared, read-only controller and poses the object from the clip of
 * the state it is in. Setters and Play only store values and requests; Step acts on them, first
 * choosing the state, then moving time, sampling the pose and firing callbacks. State, parameter
 * and transition indexes point into the current controller, so a change of controller resets the
 * runtime data. Callbacks may reset the animator in the middle of a step, so each reset changes a
 * run number, which the step compares after calling out and stops when it differs.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

// Members left out of the list, such as the listeners and their id counter, start from their
// in-class defaults.
Animator::Animator(const Animator& other)
    : Component(other),
      _controller(other._controller),
      _floatSink(other._floatSink),
      _speed(other._speed),
      _updateMode(other._updateMode),
      _keepStateOnDisable(other._keepStateOnDisable) {
    // Fills the parameter values from the copied controller. Without this, lookups would find an
    // index while the value array was still empty.
    ResetRuntime();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    ResetRuntime();
}

// Can run inside a callback of a running step, so it leaves the stepping flag, the dispatch depth
// and the listeners alone; the code further up the stack still uses them. The new run number tells
// that step to stop.
void Animator::ResetRuntime() {
    ++_runId;
    _values.clear();
    if (_controller)
        for (const AnimatorParameter& p : _controller->Parameters()) _values.push_back(p.defaultValue);
    // With no current state and the started flag cleared, the next step enters a state afresh. No
    // exit callbacks run for the state dropped here.
    _current = -1;
    _pendingPlay = -1;
    _pendingTime = 0.0f;
    _stateTime = 0.0f;
    _started = false;
    _justEntered = false;
    _endReported = false;
    _binding.Clear();
}

void Animator::Rebind() { ResetRuntime(); }

void Animator::OnDisable() {
    // Besides restoring the defaults, the reset ends a step whose callback led here. With the keep
    // option on, the run number stays and that step carries on.
    if (!_keepStateOnDisable) ResetRuntime();
}

void Animator::Update() {
    switch (_updateMode) {
        case AnimatorUpdateMode::Normal: Step(Time::DeltaTime()); break;
        case AnimatorUpdateMode::UnscaledTime: Step(Time::UnscaledDeltaTime()); break;
        case AnimatorUpdateMode::Manual: break;
    }
}

// ---- parameters ----

int Animator::ParameterIndex(std::string_view name) const {
    const int index = _controller ? _controller->FindParameter(name) : -1;
    // The parameters are the program's own: a name the controller lacks is a typo. Release warns once per name.
    TF_ASSERT(index >= 0, "Animator on " + GetGameObject().Name() + ": parameter '" + std::string(name) +
                              "' does not exist");
    // The getters are const and are often called every frame, so the names already reported are
    // kept in a mutable list to avoid flooding the log.
    if (index < 0 && std::find(_warnedNames.begin(), _warnedNames.end(), name) == _warnedNames.end()) {
        _warnedNames.emplace_back(name);
        Debug::LogWarning("Animator on " + GetGameObject().Name() + ": parameter '" + std::string(name) +
                          "' does not exist");
    }
    return index;
}

// All parameter types share one float array. The type check only separates triggers from the rest,
// so a bool, float or integer setter may write to any non-trigger parameter.
void Animator::SetParameter(std::string_view name, float value, bool trigger) {
    const int index = ParameterIndex(name);
    if (index < 0) return;
    const AnimatorParameterType type = _controller->Parameters()[static_cast<size_t>(index)].type;
    TF_ASSERT(trigger == (type == AnimatorParameterType::Trigger),
              "Animator: parameter '" + std::string(name) + "' is of another type");
    if (trigger != (type == AnimatorParameterType::Trigger)) {
        Debug::LogWarning("Animator: parameter '" + std::string(name) + "' is of another type");
        return;
    }
    _values[static_cast<size_t>(index)] = value;
}

void Animator::SetTrigger(std::string_view name) { SetParameter(name, 1.0f, true); }
void Animator::ResetTrigger(std::string_view name) { SetParameter(name, 0.0f, true); }
void Animator::SetBool(std::string_view name, bool value) { SetParameter(name, value ? 1.0f : 0.0f, false); }
void Animator::SetFloat(std::string_view name, float value) { SetParameter(name, value, false); }
// A float holds whole numbers exactly only up to 16777216; larger ones may be rounded.
void Animator::SetInteger(std::string_view name, int value) { SetParameter(name, static_cast<float>(value), false); }

bool Animator::GetBool(std::string_view name) const {
    const int index = ParameterIndex(name);
    return index >= 0 && _values[static_cast<size_t>(index)] != 0.0f;
}
float Animator::GetFloat(std::string_view name) const {
    const int index = ParameterIndex(name);
    return index >= 0 ? _values[static_cast<size_t>(index)] : 0.0f;
}
// Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3. An
// unknown name gives 0.
int Animator::GetInteger(std::string_view name) const { return static_cast<int>(std::lround(GetFloat(name))); }
// Asks the controller directly, so testing for a missing name neither asserts nor warns.
bool Animator::HasParameter(std::string_view name) const {
    return _controller && _controller->FindParameter(name) >= 0;
}

// ---- states ----

void Animator::Play(std::string_view state, float normalizedTime) {
    const int index = _controller ? _controller->FindState(state) : -1;
    TF_ASSERT(index >= 0, "Animator: state '" + std::string(state) + "' could not be found");
    if (index < 0) {
        Debug::LogWarning("Animator: state '" + std::string(state) + "' could not be found");
        return;
    }
    // Only records the request, so a second call before the next step replaces the first, and a
    // reset drops it.
    _pendingPlay = index;
    _pendingTime = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
}

void Animator::Play(int32_t stateHash, float normalizedTime) {
    const int index = _controller ? _controller->FindStateByHash(stateHash) : -1;
    TF_ASSERT(index >= 0, "Animator: no state with hash " + std::to_string(stateHash));
    if (index < 0) {
        Debug::LogWarning("Animator: no state with hash " + std::to_string(stateHash));
        return;
    }
    _pendingPlay = index;
    _pendingTime = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
}

bool Animator::HasState(int32_t stateHash) const {
    return _controller && _controller->FindStateByHash(stateHash) >= 0;
}

// Needs a controller and a valid state index. A state without a clip has length 0, which the
// callers treat as already at normalized time 1.
float Animator::StateLength(int state) const {
    const AnimatorState& s = _controller->States()[static_cast<size_t>(state)];
    return s.clip ? s.clip->Length() : 0.0f;
}

// Multiplies the state's speed, the animator's speed and, if named and found, the parameter: 2 *
// 0.5 * 1.5 gives 1.5. A negative result plays backwards; a non-finite one becomes 0, so it can't
// spoil the state time for good.
float Animator::StateRate(int state) const {
    const AnimatorState& s = _controller->States()[static_cast<size_t>(state)];
    float rate = s.speed * _speed;
    if (!s.speedParameter.empty()) {
        const int p = _controller->FindParameter(s.speedParameter);
        if (p >= 0) rate *= _values[static_cast<size_t>(p)];
    }
    return std::isfinite(rate) ? rate : 0.0f;
}

AnimatorStateInfo Animator::InfoFor(int state) const {
    AnimatorStateInfo info;
    if (!_controller || state < 0 || state >= static_cast<int>(_controller->States().size())) return info;
    const AnimatorState& s = _controller->States()[static_cast<size_t>(state)];
    info.shortNameHash = s.hash;
    // This is a view of the controller's string, so the info must not outlive the controller.
    info.name = s.name;
    info.length = StateLength(state);
    info.loop = s.clip && s.clip->Loop();
    info.speed = StateRate(state);
    // Only the current state has a running time. At 3 s in a 2 s clip this gives 1.5: one full
    // loop and half of the next.
    if (state == _current) info.normalizedTime = info.length > 0.0f ? _stateTime / info.length : 1.0f;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    if (!_controller || _controller->States().empty()) return {};
    // Before the first step this describes the default state at time 0, even if Play has requested
    // another one, while IsInState is still false for every name.
    return InfoFor(_current >= 0 ? _current : _controller->DefaultState());
}

bool Animator::IsInState(std::string_view state) const {
    return _controller && _current >= 0 && _controller->States()[static_cast<size_t>(_current)].name == state;
}

bool Animator::ConditionHolds(const AnimatorCondition& c) const {
    const int p = _controller->FindParameter(c.parameter);
    // A condition on an unknown parameter fails in every mode, IfNot and NotEqual included, so a
    // misspelt name blocks its transition.
    if (p < 0) return false;
    const float v = _values[static_cast<size_t>(p)];
    switch (c.mode) {
        case AnimatorConditionMode::If: return v != 0.0f;
        case AnimatorConditionMode::IfNot: return v == 0.0f;
        case AnimatorConditionMode::Greater: return v > c.threshold;
        case AnimatorConditionMode::Less: return v < c.threshold;
        case AnimatorConditionMode::Equals: return v == c.threshold;
        case AnimatorConditionMode::NotEqual: return v != c.threshold;
    }
    return false;
}

// Returns the index of the first transition that passes, or -1. The first pass tries any-state
// transitions, the second those leaving the current state, so an any-state one wins even if it was
// added later. Needs a current state.
int Animator::FindTransition() const {
    const auto& transitions = _controller->Transitions();
    const float length = StateLength(_current);
    // Not wrapped for loops: an exit time of 0.75 is first met at 0.75 and stays met in later
    // loops. Without a clip the value is 1, so the default exit time is met at once.
    const float normalized = length > 0.0f ? _stateTime / length : 1.0f;
    auto passes = [&](const AnimatorTransition& t) {
        // A transition without conditions waits for its exit time, or it would fire at every step.
        if ((t.hasExitTime || t.conditions.empty()) && normalized < t.exitTime) return false;
        for (const AnimatorCondition& c : t.conditions)
            if (!ConditionHolds(c)) return false;
        return true;
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < transitions.size(); ++i) {
            const AnimatorTransition& t = transitions[i];
            // Transitions whose states were not found carry a negative target and must not reach
            // Enter as an index.
            if (t.to < 0) continue;
            if (pass == 0) {
                if (t.from != -1) continue;
                // Otherwise a bool condition that stays true would restart its own target at each
                // step.
                if (t.to == _current && !t.canTransitionToSelf) continue;
            } else if (t.from != _current) {
                continue;
            }
            if (passes(t)) return static_cast<int>(i);
        }
    }
    return -1;
}

// ---- listeners ----

int Animator::AddListener(Listener listener) {
    // Ids start at 1, which leaves 0 free to mark a removed listener.
    listener.id = _nextListenerId++;
    _listeners.push_back(std::move(listener));
    return _listeners.back().id;
}

int Animator::AddEventListener(EventCallback callback) {
    Listener l;
    l.kind = ListenerKind::Event;
    l.onEvent = std::move(callback);
    return AddListener(std::move(l));
}

int Animator::AddStateEnterListener(StateCallback callback) {
    Listener l;
    l.kind = ListenerKind::Enter;
    l.onState = std::move(callback);
    return AddListener(std::move(l));
}

int Animator::AddStateExitListener(StateCallback callback) {
    Listener l;
    l.kind = ListenerKind::Exit;
    l.onState = std::move(callback);
    return AddListener(std::move(l));
}

int Animator::AddStateEndedListener(StateCallback callback) {
    Listener l;
    l.kind = ListenerKind::Ended;
    l.onState = std::move(callback);
    return AddListener(std::move(l));
}

void Animator::RemoveListener(int id) {
    for (Listener& l : _listeners)
        if (l.id == id) l.id = 0;  // erased once no dispatch is running
    // Erasing during a dispatch would shift the entries under the loop in Notify, so then the
    // entry is only marked and Notify erases it at the end.
    if (_dispatchDepth == 0) std::erase_if(_listeners, [](const Listener& l) { return l.id == 0; });
}

// Calls the listeners of one kind in the order they were added, and returns false if one of them
// reset the animator.
bool Animator::Notify(ListenerKind kind, const AnimatorStateInfo& info, std::string_view eventName) {
    const uint32_t run = _runId;
    ++_dispatchDepth;
    // Listeners added meanwhile wait for the next notification.
    const size_t count = _listeners.size();
    for (size_t i = 0; i < count && i < _listeners.size(); ++i) {
        if (_listeners[i].id == 0 || _listeners[i].kind != kind) continue;
        if (kind == ListenerKind::Event) {
            // Calls a copy, because a callback that adds a listener can make the vector reallocate
            // and destroy the function being run.
            EventCallback callback = _listeners[i].onEvent;
            if (callback) callback(info, eventName);
        } else {
            StateCallback callback = _listeners[i].onState;
            if (callback) callback(info);
        }
        // After a reset the info describes a state that was left, so the remaining listeners are
        // not told.
        if (_runId != run) break;
    }
    --_dispatchDepth;
    if (_dispatchDepth == 0) std::erase_if(_listeners, [](const Listener& l) { return l.id == 0; });
    return _runId == run;
}

// Sets all the state data before calling out, so callbacks see the new state as current. The
// controller's behaviours run first, then the enter listeners.
bool Animator::Enter(int state, float normalizedTime) {
    const uint32_t run = _runId;
    _current = state;
    const float length = StateLength(state);
    // Turns normalized time into clip seconds: 0.5 in a 2 s clip starts at 1 s. Negative starts
    // become 0, and values above 1 are kept.
    _stateTime = std::max(0.0f, normalizedTime) * length;
    _justEntered = true;
    _endReported = false;
    _binding.Bind(_controller->States()[static_cast<size_t>(state)].clip, GetGameObject());
    const AnimatorStateInfo info = InfoFor(state);
    // Keep the controller alive through callbacks that might swap it.
    const std::shared_ptr<const AnimatorController> controller = _controller;
    for (const auto& behaviour : controller->States()[static_cast<size_t>(state)].behaviours) {
        behaviour->OnStateEnter(*this, info);
        if (_runId != run) return false;
    }
    return Notify(ListenerKind::Enter, info);
}

// Doesn't clear the current state, so the callbacks still see it with its final time; the Enter
// that follows replaces it. With no current state there is nothing to report and it succeeds.
bool Animator::Exit() {
    if (_current < 0) return true;
    const uint32_t run = _runId;
    const AnimatorStateInfo info = InfoFor(_current);
    const std::shared_ptr<const AnimatorController> controller = _controller;
    for (const auto& behaviour : controller->States()[static_cast<size_t>(_current)].behaviours) {
        behaviour->OnStateExit(*this, info);
        if (_runId != run) return false;
    }
    return Notify(ListenerKind::Exit, info);
}

void Animator::Step(float dt) {
    // A Step called from a callback returns here, so steps never nest.
    if (_stepping || !_controller || _controller->States().empty() || IsDestroyed()) return;
    // A bad or negative time step counts as 0, and the step still tries transitions and samples
    // the pose.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    _stepping = true;
    // Clears the flag on every way out, early returns and exceptions included; a flag left set
    // would block all later steps.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{_stepping};
    const uint32_t run = _runId;
    // Held for the whole step: a callback may swap the controller that both halves read.
    const std::shared_ptr<const AnimatorController> controller = _controller;

    if (!ChooseState(*controller)) return;
    AdvanceState(*controller, dt, run);
}

// Where we are: the first state, then a requested state or one transition.
bool Animator::ChooseState(const AnimatorController& controller) {
    if (!_started) {
        _started = true;
        const int state = _pendingPlay >= 0 ? _pendingPlay : controller.DefaultState();
        const float time = _pendingPlay >= 0 ? _pendingTime : 0.0f;
        // Cleared before Enter, so a Play made by an enter callback survives and is handled just
        // below in this same step.
        _pendingPlay = -1;
        if (!Enter(state, time)) return false;
    }
    // A request takes the place of the transition search for this step. A Play made by the
    // callbacks of this switch waits for the next step.
    if (_pendingPlay >= 0) {
        const int state = _pendingPlay;
        const float time = _pendingTime;
        _pendingPlay = -1;
        if (!Exit() || !Enter(state, time)) return false;
    } else if (const int t = FindTransition(); t >= 0) {
        // Triggers set before the first step count at once, so a freshly enabled object shows no stray pose.
        const AnimatorTransition& transition = controller.Transitions()[static_cast<size_t>(t)];
        // Uses up only the triggers named by the transition taken; others stay set for later
        // steps. This comes before Exit and Enter, so a trigger set again by their callbacks is
        // kept.
        for (const AnimatorCondition& c : transition.conditions) {
            const int p = controller.FindParameter(c.parameter);
            if (p >= 0 && controller.Parameters()[static_cast<size_t>(p)].type == AnimatorParameterType::Trigger)
                _values[static_cast<size_t>(p)] = 0.0f;
        }
        const int to = transition.to;
        if (!Exit() || !Enter(to, 0.0f)) return false;
    }
    return true;
}

// Time, pose, events, end of a non-looping state. `run` is the run that the step started in.
void Animator::AdvanceState(const AnimatorController& controller, float dt, uint32_t run) {
    const int state = _current;
    const AnimatorState& s = controller.States()[static_cast<size_t>(state)];
    const float length = StateLength(state);
    const bool loop = s.clip && s.clip->Loop();
    const float from = _stateTime;
    // The state time is never wrapped, since loop counts, exit times and the event window are all
    // worked out from it.
    _stateTime += dt * StateRate(state);
    const float to = _stateTime;
    const bool includeStart = _justEntered;
    _justEntered = false;

    float sampleTime = to;
    // Wraps only the time used for the pose: 5 s in a 2 s loop samples 1 s, and -0.5 s samples 1.5
    // s. A non-looping clip instead holds its first or last pose.
    if (loop && length > 0.0f) {
        sampleTime = std::fmod(to, length);
        if (sampleTime < 0.0f) sampleTime += length;
    } else {
        sampleTime = std::clamp(to, 0.0f, length);
    }
    _binding.Sample(sampleTime, _floatSink);
    if (_runId != run) return;

    // Time that runs backwards fires no events.
    if (s.clip && to >= from) {
        bool alive = true;
        // One info serves all events of this step, so they report the time at the end of the step,
        // not their own.
        AnimatorStateInfo info = InfoFor(state);
        ForEachEventInWindow(*s.clip, from, to, includeStart, [&](const AnimationEvent& e) {
            alive = Notify(ListenerKind::Event, info, e.name) && _current == state;
            return alive;
        });
        if (!alive) return;
    }

    // Built again because event callbacks may have changed a speed or a parameter.
    const AnimatorStateInfo info = InfoFor(state);
    for (const auto& behaviour : s.behaviours) {
        behaviour->OnStateUpdate(*this, info);
        if (_runId != run) return;
    }

    // The time keeps growing past the end, so the flag limits this to one report per entry: in a 2
    // s clip, going from 1.9 to 2.1 reports and 2.3 does not. It comes last, so a Play from the
    // callback takes effect in the next step. The flag is set before the call, or it would
    // overwrite a reset made there.
    if (!loop && !_endReported && _stateTime >= length) {
        _endReported = true;
        Notify(ListenerKind::Ended, info);
    }
}

}  // namespace engine
