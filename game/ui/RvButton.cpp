#include "game/ui/RvButton.h"

#include "engine/core/Log.h"
#include "game/base/Currency.h"
#include "game/platform/ads/PlatformManager.h"
#include "game/ui/UiSystem.h"

namespace UiPackage {

void RvButton::UpdateValue(int value, const std::string& text) {
    _rvBonusValue = value;
    SetText(text + std::to_string(value));
}

void RvButton::OnButtonClicked() {
    if (_buttonListener) _buttonListener();
    ShowRewardedVideo();
}

void RvButton::ShowRewardedVideo() {
    Tierfall::PlatformManager* platform = Tierfall::PlatformManager::instance();
    if (!platform) {
        engine::Debug::LogError("RvButton \"" + GetGameObject().Name() + "\": no advertising facade; no video");
        OnVideoAnswered(false);
        return;
    }
    // The answer comes later; the button may be gone by then.
    engine::ObjRef<RvButton> self(this);
    platform->ShowRewardedVideo([self](bool complete) {
        if (RvButton* button = self.Get()) button->OnVideoAnswered(complete);
    });
}

void RvButton::OnVideoAnswered(bool complete) {
    if (_rvBonusValue > 0 && complete)
        if (engine::Transform* destination = _coinsDestination.Get())
            UiSystem::ShowFlyingsParticle2Dto2D(GetTransform().Position(), destination,
                                                Tierfall::Currency(Tierfall::CurrencyType::Coins, _rvBonusValue),
                                                nullptr, true);
    OnRVCompleted.Invoke(complete);
}

}  // namespace UiPackage
