/*
 * Runs a stack of states in which the top one alone is updated. Awake collects and disables the
 * states, StartFsm pushes the first, and Update turns the event name returned by the top state
 * into a push, a change, a clear or a pop. Take picks the stack operation for both a state's own
 * and the global transitions. The machine stops when a pop empties the stack, and destroying a
 * stacked state or the machine itself unwinds what is left.
 */
#include "game/frame/Fsm.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Ostrel {

Fsm::Fsm(const Fsm& other)
    : Component(other),
      _startOnAwake(other._startOnAwake),
      _initialState(other._initialState),
      _globalTransitions(other._globalTransitions) {}

FsmState* Fsm::CurrentState() const {
    return _currentStatesStack.empty() ? nullptr : _currentStatesStack.back().Get();
}

void Fsm::Awake() {
    std::vector<FsmState*> found;
    GetGameObject().GetComponentsInChildren<FsmState>(found);
    _states.clear();
    for (FsmState* state : found) {
        // Set for every collected state, so that even one that is never entered knows its machine.
        state->SetMachine(this);
        state->SetEnabled(false);
        _states.emplace_back(state);
    }
}

void Fsm::Start() {
    if (!_running && _startOnAwake) StartFsm();
}

void Fsm::Update() {
    if (!_running) return;
    FsmState* top = CurrentState();
    if (!top) return;
    const std::string transitEvent = top->OnStateUpdate();
    if (transitEvent.empty()) return;
    // The state's own update may have moved the machine on; its answer then no longer applies.
    if (CurrentState() != top) return;
    if (const FsmTransition* transition = top->GetTransitionState(transitEvent)) {
        Take(*transition);
    } else {
        // An event the state has no transition for ends that state. With A below B, an unmatched
        // "done" from B makes B exit and A continue.
        Pop();
    }
}

void Fsm::StartFsm() {
    if (_running) {
        engine::Debug::LogWarning("Fsm " + GetGameObject().Name() + " is already running; start ignored");
        return;
    }
    FsmState* first = _initialState.Get();
    // Without a live initial state, the first collected state that still exists is used.
    for (size_t i = 0; !first && i < _states.size(); ++i) first = _states[i].Get();
    if (!first) {
        engine::Debug::LogError("Fsm " + GetGameObject().Name() +
                                " has no state to start with: set an initial state or add a state below it");
        return;
    }
    // Set before the push, because the first state's enter code may call StopFsm, which does
    // nothing while _running is false.
    _running = true;
    Push(*first);
}

void Fsm::StopFsm() {
    if (!_running) return;
    while (!_currentStatesStack.empty()) Pop();
    if (!_running) return;  // the last pop already stopped it and called OnFinish
    _running = false;
    if (OnFinish) OnFinish();
}

void Fsm::Transition(std::string_view transitEvent) {
    if (const FsmTransition* transition = _globalTransitions.GetTransitionState(transitEvent)) Take(*transition);
}

void Fsm::Push(FsmState& next) {
    if (FsmState* top = CurrentState()) top->OnStatePause();
    _currentStatesStack.emplace_back(&next);
    // Repeated here because a transition may lead to a state that Awake did not collect; its
    // destruction must reach this machine too.
    next.SetMachine(this);
    next.OnStateEnter();
}

void Fsm::Pop() {
    if (_currentStatesStack.empty()) return;
    // Off the stack before it is told, so that whatever its exit does lands on the right stack.
    FsmState* leaving = _currentStatesStack.back().Get();
    _currentStatesStack.pop_back();
    if (leaving) leaving->OnStateExit();
    if (_currentStatesStack.empty()) {
        // StopFsm finds the stack empty here, so it only clears _running and calls OnFinish.
        StopFsm();
        return;
    }
    if (FsmState* top = CurrentState()) top->OnStateContinue();
}

void Fsm::Change(FsmState& next) {
    if (_currentStatesStack.empty()) {
        engine::Debug::LogError("Fsm " + GetGameObject().Name() + ": cannot change to " + next.GetGameObject().Name() +
                                " with no current state; start the machine first");
        return;
    }
    // Not done through Pop, which would continue the state below or stop the machine. With A below
    // B, changing to C leaves A paused below C.
    FsmState* leaving = _currentStatesStack.back().Get();
    _currentStatesStack.pop_back();
    if (leaving) leaving->OnStateExit();
    _currentStatesStack.emplace_back(&next);
    next.SetMachine(this);
    next.OnStateEnter();
}

void Fsm::ChangeAll(FsmState& next) {
    // Tests the stack afresh on each round, since exit code may alter it. From A, B, C with C on
    // top, the exits run C, B, A before the new state enters.
    while (!_currentStatesStack.empty()) {
        FsmState* leaving = _currentStatesStack.back().Get();
        _currentStatesStack.pop_back();
        if (leaving) leaving->OnStateExit();
    }
    _currentStatesStack.emplace_back(&next);
    next.SetMachine(this);
    next.OnStateEnter();
}

void Fsm::Take(const FsmTransition& transition) {
    FsmState* next = transition.ToState();
    if (!next) {
        engine::Debug::LogError("Fsm " + GetGameObject().Name() + ": transition \"" + transition.TransitionEvent() +
                                "\" has no state to go to");
        return;
    }
    // Checked before Stack(), so a transition with both flags set clears.
    if (transition.ClearStack()) {
        ChangeAll(*next);
    } else if (transition.Stack()) {
        Push(*next);
    } else {
        Change(*next);
    }
}

void Fsm::Unwind() {
    // Exit code run by Pop may destroy another stacked state and come back here; the outer loop is
    // already emptying the stack, so the nested call leaves it alone.
    if (_unwinding) return;
    _unwinding = true;
    while (!_currentStatesStack.empty()) Pop();
    _unwinding = false;
}

void Fsm::OnStateDestroyed(FsmState& state) {
    const bool stacked = std::any_of(_currentStatesStack.begin(), _currentStatesStack.end(),
                                     [&state](const engine::ObjRef<FsmState>& s) { return s.Get() == &state; });
    // A state that is not on the stack can go without disturbing the running ones.
    if (stacked) Unwind();
}

void Fsm::OnDestroy() {
    Unwind();
    _states.clear();
}

}  // namespace Ostrel
