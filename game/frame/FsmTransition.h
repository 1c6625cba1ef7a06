// One edge of the state machine: the event name that fires it, the target state, and push, replace or clear.
#pragma once

#include <string>

#include "engine/core/ObjRef.h"

namespace Ostrel {

class FsmState;

class FsmTransition {
public:
    FsmTransition() = default;
    FsmTransition(std::string transitionEvent, FsmState* toState, bool stack, bool clearStack = false);

    // Compared case-sensitively, character by character.
    const std::string& TransitionEvent() const { return _transitionEvent; }
    FsmState* ToState() const;
    // True pushes the target over the current state (which continues later); false replaces it.
    bool Stack() const { return _stack; }
    // True replaces the whole stack: every state on it leaves, top first, none is continued on the way, and
    // the target starts alone (a reset that must not leave a paused board under it).
    bool ClearStack() const { return _clearStack; }

private:
    std::string _transitionEvent;
    engine::ObjRef<FsmState> _toState;
    bool _stack = false;
    bool _clearStack = false;
};

}  // namespace Ostrel
