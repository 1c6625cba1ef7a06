// One edge of the state machine: the event name that fires it, the target state, and push or replace.
#pragma once

#include <string>

#include "engine/core/ObjRef.h"

namespace Ostrel {

class FsmState;

class FsmTransition {
public:
    FsmTransition() = default;
    FsmTransition(std::string transitionEvent, FsmState* toState, bool stack);

    // Compared case-sensitively, character by character.
    const std::string& TransitionEvent() const { return _transitionEvent; }
    FsmState* ToState() const;
    // True pushes the target over the current state (which continues later); false replaces it.
    bool Stack() const { return _stack; }

private:
    std::string _transitionEvent;
    engine::ObjRef<FsmState> _toState;
    bool _stack = false;
};

}  // namespace Ostrel
