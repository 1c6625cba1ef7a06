// The settings screen over the board: leaves with "cancel", or resets the progression after a confirmed reset.
#pragma once

#include "game/flow/GameFlowState.h"

namespace Tierfall {

class GameSettingsScreenState : public GameFlowState {
public:
    static constexpr const char* TRANSITION_CANCEL = "cancel";
    static constexpr const char* RESTART_PROGRESSION = "restart_progression";

protected:
    void OnEnter() override;
    void OnExit() override;
    std::string OnUpdate() override;

private:
    bool _cancelSettings = false;
    bool _acceptResetGame = false;
};

}  // namespace Tierfall
