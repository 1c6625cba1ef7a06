// An ordered list of transitions, looked up by event name (the first match wins).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/frame/FsmTransition.h"

namespace Ostrel {

class FSMTransitions {
public:
    /// The first transition in list order whose event equals the name; null if none.
    const FsmTransition* GetTransitionState(std::string_view transitionEvent) const;

    // Scene wiring.
    void Add(FsmTransition transition) { _transitions.push_back(std::move(transition)); }
    const std::vector<FsmTransition>& Transitions() const { return _transitions; }

private:
    std::vector<FsmTransition> _transitions;
};

}  // namespace Ostrel
