#include "game/frame/FsmTransition.h"

#include <utility>

#include "game/frame/FsmState.h"

namespace Ostrel {

FsmTransition::FsmTransition(std::string transitionEvent, FsmState* toState, bool stack)
    : _transitionEvent(std::move(transitionEvent)), _toState(toState), _stack(stack) {}

FsmState* FsmTransition::ToState() const { return _toState.Get(); }

}  // namespace Ostrel
