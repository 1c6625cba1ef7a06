/*
 * Turns the player's answers on the settings screen into a transition name. The screen's callbacks
 * and StepBack only raise flags, and OnUpdate reads them on its next call. Entering clears both
 * flags, so an answer from an earlier visit does not carry over.
 */
#include "game/flow/GameSettingsScreenState.h"

namespace Tierfall {

void GameSettingsScreenState::OnEnter() {
    _cancelSettings = false;
    _acceptResetGame = false;
    engine::ObjRef<GameSettingsScreenState> self(this);
    if (FlowScreens* screens = Screens()) {
        screens->OpenSettingsScreen(
            [self] {
                if (GameSettingsScreenState* state = self.Get()) state->Close();
            },
            [self] {
                if (GameSettingsScreenState* state = self.Get()) state->_acceptResetGame = true;
            });
    } else {
        // Without a screen nobody could answer, so the state cancels itself at its first update.
        _cancelSettings = true;
    }
}

void GameSettingsScreenState::StepBack() {
    FlowScreens* screens = Screens();
    if (!screens || !screens->StepBackInSettings()) Close();
}

std::string GameSettingsScreenState::OnUpdate() {
    // A cancel in the same frame as a confirmed reset wins: nothing is reset.
    if (_cancelSettings) return TRANSITION_CANCEL;
    if (_acceptResetGame) {
        // The reset runs before the transition is returned, so the next state finds the boards
        // rebuilt.
        if (IncrementalGameplay* gameplay = Gameplay()) gameplay->RestartProgression();
        return RESTART_PROGRESSION;
    }
    return {};
}

void GameSettingsScreenState::OnExit() {
    if (FlowScreens* screens = Screens()) screens->CloseSettingsScreen();
}

}  // namespace Tierfall
