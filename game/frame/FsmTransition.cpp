/*
 * Stores one edge and looks its target up through an ObjRef on each call; the header only needs
 * FsmState declared.
 */
#include "game/frame/FsmTransition.h"

#include <utility>

#include "game/frame/FsmState.h"

namespace Ostrel {

FsmTransition::FsmTransition(std::string transitionEvent, FsmState* toState, bool stack, bool clearStack)
    : _transitionEvent(std::move(transitionEvent)), _toState(toState), _stack(stack), _clearStack(clearStack) {}

FsmState* FsmTransition::ToState() const { return _toState.Get(); }

}  // namespace Ostrel
