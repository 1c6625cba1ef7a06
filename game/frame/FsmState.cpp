#include "game/frame/FsmState.h"

#include "game/frame/Fsm.h"

namespace Ostrel {

void FsmState::OnStateEnter() {
    SetEnabled(true);
    OnEnter();
}

void FsmState::OnStateExit() {
    SetEnabled(false);
    OnExit();
}

void FsmState::OnStateContinue() {
    SetEnabled(true);
    OnContinue();
}

void FsmState::OnStatePause() {
    SetEnabled(false);
    OnPause();
}

void FsmState::SetMachine(Fsm* machine) { _machine = machine; }

void FsmState::OnDestroy() {
    // A hierarchy is torn down children first, so the states go before their machine: the machine has to
    // unwind now, while the states on its stack can still be told.
    if (Fsm* machine = _machine.Get()) machine->OnStateDestroyed(*this);
}

}  // namespace Ostrel
