// Base of the game-flow states: the gameplay driver and the menu screens they work with, whether the settings
// may open over the state, and do-nothing steps for the machine's calls that a state does not need.
#pragma once

#include "engine/core/ObjRef.h"
#include "game/flow/FlowScreens.h"
#include "game/flow/IncrementalGameplay.h"
#include "game/frame/FsmState.h"

namespace Tierfall {

// Whether the settings may open over a state: now, once the state is over (a board change whose animation a reset
// would cut in half), or not at all (a screen that waits for the player's own answer).
enum class SettingsAccess { Now, AfterThisState, Never };

class GameFlowState : public Ostrel::FsmState {
public:
    // Play states open the settings over themselves; a state that does not say so keeps them shut.
    virtual SettingsAccess AccessToSettings() const { return SettingsAccess::Never; }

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
