/*
 * Opens and closes the failure, settings and level-up screens on behalf of the game flow, passing
 * its callbacks to them. Each open call stacks the screen, attaches the callbacks and then fills
 * in the values; if no screen comes back, it does nothing. The ids of attached button handlers are
 * kept between calls so that the next open or close can detach them.
 */
#include "game/scenes/UiFlowScreens.h"

#include "game/data/PlayerData.h"
#include "game/frame/PlayerDataSystem.h"
#include "game/frame/ServiceLocator.h"
#include "game/screens/FailureScreen.h"
#include "game/screens/LevelUpUi.h"
#include "game/screens/SettingsScreen.h"
#include "game/ui/UiSystem.h"

namespace Tierfall {

using UiPackage::UiSystem;

void UiFlowScreens::OpenFailureScreen(int scoreInMatch, int bestScore, Action onNoThanks, Action onRevive) {
    FailureScreen* screen = UiSystem::StackUiScreen<FailureScreen>();
    if (!screen) return;
    // The earlier handlers come off before new ones go on; otherwise a reused screen would run
    // both the old and the new callback on one press.
    screen->RemoveOnContinueButtonEvent(_noThanksId);
    screen->RemoveOnRewardedVideoCompletedEvent(_reviveId);
    _noThanksId = screen->AddOnContinueButtonEvent(std::move(onNoThanks));
    _reviveId = screen->AddOnRewardedVideoCompletedEvent(std::move(onRevive));
    screen->Init(scoreInMatch, bestScore);
}

void UiFlowScreens::CloseFailureScreen() {
    if (FailureScreen* screen = UiSystem::GetStackedUiScreen<FailureScreen>()) {
        screen->RemoveOnContinueButtonEvent(_noThanksId);
        screen->RemoveOnRewardedVideoCompletedEvent(_reviveId);
        UiSystem::RemoveUiScreen<FailureScreen>();
    }
}

void UiFlowScreens::OpenSettingsScreen(Action onCancel, Action onResetAccepted) {
    SettingsScreen* screen = UiSystem::StackUiScreen<SettingsScreen>();
    if (!screen) return;
    auto* system = Ostrel::ServiceLocator::GetSystem<Ostrel::PlayerDataSystem>();
    // The player data is passed as null when there is no system or its data is of another type.
    screen->Init(std::move(onCancel), std::move(onResetAccepted),
                 system ? dynamic_cast<PlayerData*>(system->PlayerData()) : nullptr);
}

// There are no handler ids to detach here, because the settings callbacks go in through Init.
void UiFlowScreens::CloseSettingsScreen() {
    if (UiSystem::GetStackedUiScreen<SettingsScreen>()) UiSystem::RemoveUiScreen<SettingsScreen>();
}

// True means the step back was used up by closing the reset prompt; false leaves the caller to
// decide what to do with it.
bool UiFlowScreens::StepBackInSettings() {
    SettingsScreen* screen = UiSystem::GetStackedUiScreen<SettingsScreen>();
    if (!screen || !screen->IsResetGameScreenShown()) return false;
    screen->HideResetGameScreen();
    return true;
}

void UiFlowScreens::OpenLevelUpScreen(int level, int coins, int mergesToNext, Action onContinue) {
    LevelUpUi* screen = UiSystem::StackUiScreen<LevelUpUi>();
    if (!screen) return;
    screen->RemoveOnContinueButtonEvent(_levelUpId);
    _levelUpId = screen->AddOnContinueButtonEvent(std::move(onContinue));
    screen->Init(level, coins, mergesToNext);
}

void UiFlowScreens::CloseLevelUpScreen() {
    if (LevelUpUi* screen = UiSystem::GetStackedUiScreen<LevelUpUi>()) {
        // Detached before removal, so the finished callback does not stay on the screen.
        screen->RemoveOnContinueButtonEvent(_levelUpId);
        UiSystem::RemoveUiScreen<LevelUpUi>();
    }
}

}  // namespace Tierfall
