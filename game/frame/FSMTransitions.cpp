/*
 * Scans the list linearly; the returned pointer refers into the vector, so a later Add may
 * invalidate it.
 */
#include "game/frame/FSMTransitions.h"

namespace Ostrel {

const FsmTransition* FSMTransitions::GetTransitionState(std::string_view transitionEvent) const {
    for (const FsmTransition& transition : _transitions)
        if (transition.TransitionEvent() == transitionEvent) return &transition;
    return nullptr;
}

}  // namespace Ostrel
