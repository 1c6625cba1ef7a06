// The flow states' menu screens as the screen system shows them: the failure, settings and level-up screens.
#pragma once

#include "game/flow/FlowScreens.h"

namespace Tierfall {

class UiFlowScreens : public FlowScreens {
public:
    void OpenFailureScreen(int scoreInMatch, int bestScore, Action onNoThanks, Action onRevive) override;
    void CloseFailureScreen() override;
    void OpenSettingsScreen(Action onCancel, Action onResetAccepted) override;
    void CloseSettingsScreen() override;
    bool StepBackInSettings() override;
    void OpenLevelUpScreen(int level, int coins, int mergesToNext, Action onContinue) override;
    void CloseLevelUpScreen() override;

private:
    int _noThanksId = 0, _reviveId = 0, _levelUpId = 0;
};

}  // namespace Tierfall
