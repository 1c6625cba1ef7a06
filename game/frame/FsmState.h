// A state of the stack machine: a component on a child of the machine's object, enabled only while on top.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "game/frame/FSMTransitions.h"

namespace Ostrel {

class Fsm;

class FsmState : public engine::Component {
public:
    // The steps the machine is built from: each sets the enabled flag first, then tells the state.
    void OnStateEnter();
    void OnStateExit();
    void OnStateContinue();
    void OnStatePause();
    std::string OnStateUpdate() { return OnUpdate(); }
    const FsmTransition* GetTransitionState(std::string_view transitionEvent) const {
        return _transitions.GetTransitionState(transitionEvent);
    }

    // Scene wiring: this state's own transitions.
    FSMTransitions& Transitions() { return _transitions; }
    const FSMTransitions& Transitions() const { return _transitions; }

    // The machine tells a collected state who owns it, so that its destruction can unwind the machine.
    void SetMachine(Fsm* machine);
    // A state that overrides OnDestroy calls this one too.
    void OnDestroy() override;

protected:
    virtual void OnEnter() = 0;     // became the top by a push or a change
    virtual void OnExit() = 0;      // left the stack
    virtual void OnContinue() = 0;  // became the top again after the state above was popped
    virtual void OnPause() = 0;     // another state was pushed over it
    // Every frame while on top: an event name, or empty to stay.
    virtual std::string OnUpdate() = 0;

private:
    FSMTransitions _transitions;
    engine::ObjRef<Fsm> _machine;
};

}  // namespace Ostrel
