/*
 * Shows the daily reward and the prize wheel as stacked screens over the flow. Entry stacks the
 * screen and hooks up its closing callback, which sets a flag; the next update returns the
 * transition, and exit takes the screen down. If a needed part is missing on entry, the flag is
 * set at once so the flow does not get stuck.
 */
#include "game/flow/MetaScreenStates.h"

#include "engine/core/Log.h"
#include "game/screens/DailyRewardScreen.h"
#include "game/screens/SpinningWheelScreen.h"
#include "game/ui/UiSystem.h"

namespace Tierfall {

using UiPackage::UiSystem;

void DailyRewardScreenState::OnEnter() {
    _exitScreen = false;
    DailyRewardScreen* screen = UiSystem::StackUiScreen<DailyRewardScreen>();
    if (!screen) {
        // Without the screen the day cannot be shown: play goes on.
        _exitScreen = true;
        return;
    }
    engine::ObjRef<DailyRewardScreenState> self(this);
    // Drops a subscription left from an earlier entry before adding a new one, so one press does
    // not call back twice.
    screen->OnContinueButtonEvent.Remove(_continueBinding);
    _continueBinding = screen->OnContinueButtonEvent.Add([self] {
        if (DailyRewardScreenState* state = self.Get()) state->_exitScreen = true;
    });
}

void DailyRewardScreenState::OnExit() {
    if (DailyRewardScreen* screen = UiSystem::GetStackedUiScreen<DailyRewardScreen>()) {
        screen->OnContinueButtonEvent.Remove(_continueBinding);
        screen->OnExit();
        UiSystem::RemoveUiScreen<DailyRewardScreen>();
    }
    // Forgets the handle, so a later entry does not try to remove a subscription that has ended.
    _continueBinding = 0;
}

void SpinningWheelScreenState::OnEnter() {
    _cancel = false;
    IncrementalGameplay* gameplay = Gameplay();
    SpinningWheelManager* manager = gameplay ? gameplay->GetSpinningWheelManager() : nullptr;
    if (!manager || !UiSystem::GetScreen<SpinningWheelScreen>()) {
        engine::Debug::LogError("SpinningWheelScreenState: no prize wheel in this scene");
        _cancel = true;
        return;
    }
    engine::ObjRef<SpinningWheelScreenState> self(this);
    // The manager gets its close callback before the screen is stacked, so closing works from the
    // moment it shows.
    manager->Init([self] {
        if (SpinningWheelScreenState* state = self.Get()) state->Close();
    }, gameplay->GetHud());
    UiSystem::StackUiScreen<SpinningWheelScreen>();
}

void SpinningWheelScreenState::OnExit() {
    if (UiSystem::GetStackedUiScreen<SpinningWheelScreen>()) UiSystem::RemoveUiScreen<SpinningWheelScreen>();
    IncrementalGameplay* gameplay = Gameplay();
    // The timer is reset on exit even if the screen was not stacked, as long as there is a
    // manager.
    if (SpinningWheelManager* manager = gameplay ? gameplay->GetSpinningWheelManager() : nullptr) manager->ResetTimer();
}

}  // namespace Tierfall
