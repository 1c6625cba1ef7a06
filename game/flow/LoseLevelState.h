// The board is lost: every ball turns grey from the top of the board down, then, after a short pause, the
// failure screen offers a revive for a rewarded video or a "no thanks" that follows the configured lose flow.
#pragma once

#include "engine/core/Routine.h"
#include "game/flow/GameFlowState.h"

namespace Tierfall {

class LoseLevelState : public GameFlowState {
public:
    static constexpr const char* CONTINUE_LEVEL = "continue_level";
    static constexpr const char* RESTART_PROGRESSION = "restart_progression";

    void SetDelayFailScreen(float seconds) { _delayFailScreen = seconds; }
    // The failure screen is up and waiting for the player.
    bool FailScreenOpen() const { return _failScreenOpen; }

protected:
    void OnEnter() override;
    void OnExit() override;
    std::string OnUpdate() override;

private:
    engine::Routine FailureAnimation(float duration);
    void SetGreyLine(float y, bool activate);
    void ClearGrey();

    float _delayFailScreen = 0.5f;
    bool _noThanksButtonEvent = false;
    bool _reviveButtonEvent = false;
    bool _failScreenOpen = false;
    engine::RoutineHandle _routine;
};

}  // namespace Tierfall
