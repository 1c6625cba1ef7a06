// The settings screen, pushed over the play state it was opened from: "cancel" pops back to that state as it was
// left, a confirmed reset restarts the progression in place of the whole stack.
#pragma once

#include "game/flow/GameFlowState.h"

namespace Tierfall {

class GameSettingsScreenState : public GameFlowState {
public:
    static constexpr const char* TRANSITION_CANCEL = "cancel";
    static constexpr const char* RESTART_PROGRESSION = "restart_progression";

    // What the screen's close button does.
    void Close() { _cancelSettings = true; }
    // What Escape does: leaves the reset confirmation for the switches, or closes the settings.
    void StepBack();

protected:
    void OnEnter() override;
    void OnExit() override;
    std::string OnUpdate() override;

private:
    bool _cancelSettings = false;
    bool _acceptResetGame = false;
};

}  // namespace Tierfall
