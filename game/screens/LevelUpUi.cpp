/*
 * Fills the level-up labels, starts the sound and the show animation, and lets the player go on
 * once the wait is over. Init stores the level and closes the gate, Update polls the gate, and
 * OnContinueButton uses the stored level to decide on an ad.
 */
#include "game/screens/LevelUpUi.h"

#include <limits>
#include <string>

#include "game/data/Strings.h"
#include "game/feedback/AudioManager.h"
#include "game/frame/ServiceLocator.h"
#include "game/platform/ads/PlatformManager.h"

namespace Tierfall {

void LevelUpUi::Awake() {
    UiScreen::Awake();
    engine::ObjRef<LevelUpUi> self(this);
    if (UiPackage::UiButton* button = _continueButton.Get()) button->Init([self] {
            if (LevelUpUi* screen = self.Get()) screen->OnContinueButton();
        }, true);
}

void LevelUpUi::Update() { _continueButtonEnable.Refresh(); }

void LevelUpUi::Init(int level, int coins, int mergesToNext) {
    _level = level;
    if (engine::Text* label = _levelLbl.Get()) label->SetText(std::to_string(level));
    if (engine::Text* label = _rewardLbl.Get()) {
        label->GetGameObject().SetActive(coins > 0);
        label->SetText(Strings::Format("flow.levelup_coins", {std::to_string(coins)}));
    }
    if (engine::Text* label = _nextLbl.Get()) {
        label->GetGameObject().SetActive(mergesToNext > 0);
        // The next level stays at the int maximum there, because adding one would overflow a
        // signed integer.
        label->SetText(Strings::Format("flow.levelup_next", {std::to_string(mergesToNext), std::to_string(level < std::numeric_limits<int>::max() ? level + 1 : level)}));
    }
    _continueButtonEnable.Close(_waitTime, _continueButton.Get());
    if (auto* audio = Ostrel::ServiceLocator::GetSystem<AudioManager>()) audio->playSoundByType(AudioType::Upgrade);
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(ANIM_SHOW);
}

void LevelUpUi::OnContinueButton() {
    if (!_continueButtonEnable.Refresh()) return;
    // Level 2 goes on without an ad, level 3 asks for one; the event is raised either way, also
    // when there is no platform manager.
    if (_level > 2) {
        if (PlatformManager* platform = PlatformManager::instance()) platform->ShowExpressFullScreenVideoAd();
    }
    OnContinueButtonEvent.Invoke();
}

}  // namespace Tierfall
