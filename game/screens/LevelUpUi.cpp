#include "game/screens/LevelUpUi.h"

#include <string>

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

void LevelUpUi::Init(int level) {
    _level = level;
    if (engine::Text* label = _levelLbl.Get()) label->SetText(std::to_string(level));
    _continueButtonEnable.Close(_waitTime, _continueButton.Get());
    if (auto* audio = Ostrel::ServiceLocator::GetSystem<AudioManager>()) audio->playSoundByType(AudioType::Upgrade);
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(ANIM_SHOW);
}

void LevelUpUi::OnContinueButton() {
    if (!_continueButtonEnable.Refresh()) return;
    if (_level > 2) {
        if (PlatformManager* platform = PlatformManager::instance()) platform->ShowExpressFullScreenVideoAd();
    }
    OnContinueButtonEvent.Invoke();
}

}  // namespace Tierfall
