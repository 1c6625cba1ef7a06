// Base of the game-flow states: the gameplay driver and the menu screens they work with, and do-nothing steps
// for the machine's calls that a state does not need.
#pragma once

#include "engine/core/ObjRef.h"
#include "game/flow/FlowScreens.h"
#include "game/flow/IncrementalGameplay.h"
#include "game/frame/FsmState.h"

namespace Tierfall {

class GameFlowState : public Ostrel::FsmState {
public:
    // Scene wiring.
    void SetIncrementalGameplay(IncrementalGameplay* gameplay) { _incrementalGameplay = gameplay; }
    void SetScreens(FlowScreens* screens) { _screens = screens; }

protected:
    void OnEnter() override {}
    void OnExit() override {}
    void OnContinue() override {}
    void OnPause() override {}

    IncrementalGameplay* Gameplay() const { return _incrementalGameplay.Get(); }
    FlowScreens* Screens() const { return _screens.Get(); }

    engine::ObjRef<IncrementalGameplay> _incrementalGameplay;
    engine::ObjRef<FlowScreens> _screens;
};

}  // namespace Tierfall
