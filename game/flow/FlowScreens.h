// The menu screens that the flow states open and close. The scene hands the states one of these, so that the
// states do not depend on how (or whether) a screen is drawn: the windowed game opens the real screens, an
// autoplay run answers them itself, and tests script them.
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace Tierfall {

class FlowScreens : public engine::Component {
public:
    using Action = std::function<void()>;

    // The failure screen with this match's and the best score: onNoThanks when the revive is declined,
    // onRevive when a rewarded video was watched to the end.
    virtual void OpenFailureScreen(int scoreInMatch, int bestScore, Action onNoThanks, Action onRevive) = 0;
    virtual void CloseFailureScreen() = 0;
    // The settings screen: onCancel closes it, onResetAccepted is a confirmed reset of the progression.
    virtual void OpenSettingsScreen(Action onCancel, Action onResetAccepted) = 0;
    virtual void CloseSettingsScreen() = 0;
    // A step back inside the settings (from the reset confirmation to the switches); false when the settings
    // have no inner step to leave, so the step back closes them.
    virtual bool StepBackInSettings() { return false; }
    // The level-up screen for the player's new level, with the coins it paid and the merges to the next level;
    // onContinue closes it.
    virtual void OpenLevelUpScreen(int level, int coins, int mergesToNext, Action onContinue) = 0;
    virtual void CloseLevelUpScreen() = 0;
};

}  // namespace Tierfall
