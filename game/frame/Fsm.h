// The stack-based state machine of the game flow: the top state's event names move it between states.
//
// The states are FsmState components on the machine's object and its children. The machine collects the
// states of its active children when it is created, so build the hierarchy before the machine wakes up
// (add the machine last, or build the hierarchy inactive and activate it).
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "game/frame/FSMTransitions.h"
#include "game/frame/FsmState.h"

namespace Ostrel {

class Fsm : public engine::Component {
public:
    Fsm() = default;
    // A copy takes the wiring only; it collects its own states when it wakes up.
    Fsm(const Fsm& other);

    bool IsRunnig() const { return _running; }  // spelled so
    void StartFsm();
    void StopFsm();
    /// Fires a global transition by name, whatever state is on top; unknown names do nothing.
    void Transition(std::string_view transitEvent);

    // Called when the machine stops.
    std::function<void()> OnFinish;

    // Scene wiring.
    void SetStartOnAwake(bool startOnAwake) { _startOnAwake = startOnAwake; }
    void SetInitialState(FsmState* state) { _initialState = state; }
    FSMTransitions& GlobalTransitions() { return _globalTransitions; }

    /// The top of the stack, or null when the stack is empty.
    FsmState* CurrentState() const;
    std::size_t StackDepth() const { return _currentStatesStack.size(); }
    const std::vector<engine::ObjRef<FsmState>>& States() const { return _states; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // A state on the stack is going away: every state on the stack leaves it while it still can.
    void OnStateDestroyed(FsmState& state);

private:
    void Push(FsmState& next);
    void Pop();
    void Change(FsmState& next);
    void ChangeAll(FsmState& next);
    void Take(const FsmTransition& transition);
    void Unwind();

    bool _startOnAwake = false;
    engine::ObjRef<FsmState> _initialState;
    FSMTransitions _globalTransitions;
    std::vector<engine::ObjRef<FsmState>> _states;
    std::vector<engine::ObjRef<FsmState>> _currentStatesStack;  // back() is the top
    bool _running = false;
    bool _unwinding = false;
};

}  // namespace Ostrel
