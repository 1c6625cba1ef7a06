// The menu states of the meta-game: the daily reward screen (handed over from the board's tutorial step, back to
// it once collected) and the prize wheel's screen (pushed over play from the display's button, popped on close).
#pragma once

#include "game/flow/GameFlowState.h"

namespace Tierfall {

class DailyRewardScreenState : public GameFlowState {
public:
    static constexpr const char* TUTORIAL = "tutorial";

protected:
    void OnEnter() override;
    void OnExit() override;
    std::string OnUpdate() override { return _exitScreen ? TUTORIAL : std::string(); }

private:
    bool _exitScreen = false;
    int _continueBinding = 0;
};

class SpinningWheelScreenState : public GameFlowState {
public:
    static constexpr const char* TRANSITION_CANCEL = "cancel";

    // What the screen's close button does.
    void Close() { _cancel = true; }

protected:
    void OnEnter() override;
    void OnExit() override;
    std::string OnUpdate() override { return _cancel ? TRANSITION_CANCEL : std::string(); }

private:
    bool _cancel = false;
};

}  // namespace Tierfall
