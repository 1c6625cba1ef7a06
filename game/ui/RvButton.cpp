#include "game/ui/RvButton.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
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

glm::vec3 RvButton::FlyingStart() const {
    // A widget's transform is no point of the interface: the icons start where the button is on the screen, in the
    // interface camera's space when there is one.
    const auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return GetTransform().Position();
    const glm::vec2 screen = rect->ScreenRect().Center();
    const auto* system = engine::World::Current().FindObjectOfType<UiSystem>();
    if (const engine::Camera* uiCamera = system ? system->_uiCamera.Get() : nullptr)
        return uiCamera->ScreenToWorldPoint({screen, 0.0f});
    return {screen, 0.0f};
}

void RvButton::OnVideoAnswered(bool complete) {
    if (_rvBonusValue > 0 && complete)
        if (engine::Transform* destination = _coinsDestination.Get())
            UiSystem::ShowFlyingsParticle2Dto2D(FlyingStart(), destination,
                                                Tierfall::Currency(Tierfall::CurrencyType::Coins, _rvBonusValue),
                                                nullptr, true);
    OnRVCompleted.Invoke(complete);
}

}  // namespace UiPackage
