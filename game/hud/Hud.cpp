/*
 * Connects the heads-up display's parts to the game's actions, flies reward icons to their
 * counters and fades the display. InitActions hands the callbacks to the buttons and widgets and
 * sets the first coin balance. Show3DParticle splits a reward over several icons that share one
 * arrival callback, which credits the whole reward once. Transition starts a fade that Update
 * finishes, with input off until a fade in has ended. Parts that are not set are skipped, so a
 * display with fewer widgets still works.
 */
#include "game/hud/Hud.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/board/BoardConfig.h"
#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "game/feedback/AudioManager.h"
#include "game/frame/ServiceLocator.h"
#include "game/hud/BoosterUi.h"
#include "game/hud/CoinsUi.h"
#include "game/hud/ProgressionCounterUi.h"
#include "game/hud/ResourceUi.h"
#include "game/hud/ShopNSpinningWheelUi.h"
#include "game/presentation/VirtualCameraController.h"
#include "game/ui/UiButton.h"
#include "game/ui/UiSystem.h"
#include "game/ui/UiWidgets.h"

namespace Tierfall {

void Hud::InitCamera(VirtualCameraController* cameraController) { _cameraController = cameraController; }

void Hud::InitActions(std::function<void()> onSettingsButton, std::function<void()> onShopButton,
                      std::function<void()> onLevelUp, std::function<void()> /*onNoAds*/,
                      std::function<void()> onSpinningWheel) {
    if (UiPackage::UiButton* settings = _settingsButton.Get()) settings->Init(std::move(onSettingsButton), true);
    // The shop callback is copied here, not moved, because the shop button below still needs it.
    if (ShopNSpinningWheelUi* widget = GetShopNSpinningWheelUi()) widget->Init(onShopButton, std::move(onSpinningWheel));
    // The shop button shows only when the configuration turns the shop on.
    const GameData* gameData = CurrentGameData();
    if (UiPackage::UiButton* shop = _shopbutton.Get())
        shop->Init(std::move(onShopButton), gameData && gameData->ShopData().enabled);
    if (ProgressionCounterUi* progression = _progressionCounterUi.Get()) progression->Init(std::move(onLevelUp));
    _playerData = CurrentPlayerData();
    // Without player data the counter starts at 0.
    if (CoinsUi* coins = _coinsUi.Get())
        coins->SetCoins(_playerData ? _playerData->CurrenciesData().GetResources(CurrencyType::Coins) : 0);
}

// Coins and any currency without a case of its own fly to the coin counter.
engine::Transform* Hud::GetHUDDestionation(CurrencyType type) const {
    switch (type) {
        case CurrencyType::Booster2: return _particlesFlying.booster2Destination.Get();
        case CurrencyType::Booster1: return _particlesFlying.booster1Destination.Get();
        default: return _particlesFlying.coinsDestination.Get();
    }
}

float Hud::GetHUDParticlesScale(CurrencyType type) {
    return type == CurrencyType::Booster1 || type == CurrencyType::Booster2 ? 2.0f : 1.0f;
}

// Without a screen system or its camera, x and y are taken as screen coordinates already and
// returned unchanged.
glm::vec2 Hud::InterfacePointToScreen(const glm::vec3& position2d) {
    // Looked up, not Instance(): a display without a screen system must not make one.
    const auto* system = engine::World::Current().FindObjectOfType<UiPackage::UiSystem>();
    if (const engine::Camera* uiCamera = system ? system->_uiCamera.Get() : nullptr) {
        const glm::vec3 screen = uiCamera->WorldToScreenPoint(position2d);
        return {screen.x, screen.y};
    }
    return {position2d.x, position2d.y};
}

void Hud::Show3DParticle(const glm::vec3& position2d, const Currency& currencyData, engine::Transform* destination,
                         std::function<void()> cbFinished, bool addCoins) {
    const int amount = currencyData.Value;
    // Nothing flies for zero or less, and cbFinished is not called either.
    if (amount <= 0) return;

    // Shared by every icon of this reward: only the first arrival credits it.
    auto credited = std::make_shared<bool>(false);
    // The sound plays for each icon that arrives, but the credit and cbFinished come once. The
    // credit is the full currencyData, not the icon's share, so the wallet is complete at the
    // first arrival while other icons may still be flying.
    auto onArrival = [credited, currencyData, cbFinished, addCoins](ResourceUi*) {
        if (auto* audio = Ostrel::ServiceLocator::GetSystem<AudioManager>())
            audio->playSoundByType(currencyData.CurrencyType == CurrencyType::Coins ? AudioType::Coin
                                                                                    : AudioType::Prop);
        if (*credited) return;
        *credited = true;
        // With addCoins false the wallet is left alone; the sound and cbFinished still come.
        if (addCoins) {
            if (PlayerData* playerData = CurrentPlayerData()) {
                playerData->CurrenciesData().AddResources(currencyData);
            } else {
                engine::Debug::LogError("Hud: no player data to credit a reward of " + std::to_string(currencyData.Value));
            }
        }
        if (cbFinished) cbFinished();
    };

    ResourceUi* templateIcon = _particlesFlying.resourceUi.Get();
    engine::Transform* target = destination ? destination : GetHUDDestionation(currencyData.CurrencyType);
    if (!templateIcon || !target) {
        // Without icons the reward still arrives, at once.
        engine::Debug::LogError("Hud: no reward icon or destination; the reward of " + std::to_string(amount) +
                                " is credited at once");
        // The same callback as for a real arrival, so the sound and cbFinished are not lost.
        onArrival(nullptr);
        return;
    }

    // Never more icons than units, so each carries at least 1, and at least one icon even if the
    // configured maximum is 0 or less. An amount of 3 with a maximum of 10 gives 3 icons.
    const int count = std::min(amount, std::max(_particlesFlying.maxFlyingTemplatesCount, 1));
    const glm::vec2 screen = InterfacePointToScreen(position2d);
    // Icons come from the screen system; without one (tests, tools) the template's own look is kept.
    const bool hasScreenSystem = engine::World::Current().FindObjectOfType<UiPackage::UiSystem>() != nullptr;
    const std::shared_ptr<engine::Sprite> sprite =
        hasScreenSystem ? UiPackage::UiSystem::GetIconSprite(currencyData.CurrencyType) : nullptr;
    engine::Transform* beside = templateIcon->GetTransform().Parent();
    const float scaleMultiplier = GetHUDParticlesScale(currencyData.CurrencyType);
    int left = amount;
    for (int i = 0; i < count; ++i) {
        // The amount is split as evenly as it goes; the last icons take the remainder.
        const int share = left / (count - i);
        // Taken off before the next turn, which divides what is left by the icons still to come:
        // 10 over 4 icons gives 10/4 = 2, 8/3 = 2, 6/2 = 3 and 3/1 = 3.
        left -= share;
        // Copies go under the template's own parent, and are switched on because the template may
        // be inactive.
        engine::GameObject* copy = engine::Instantiate(templateIcon->GetGameObject(), beside);
        copy->SetActive(true);
        auto* icon = copy->GetComponent<ResourceUi>();
        engine::Transform& t = copy->GetTransform();
        t.SetLocalScale(glm::vec3(1.0f));
        if (auto* rect = copy->GetComponent<engine::RectTransform>()) UiWidgets::MoveToScreenPoint(*rect, screen);
        // Read after the move to the screen point, so that x and y are kept and only the depth is
        // replaced.
        const glm::vec3 local = t.LocalPosition();
        t.SetLocalPosition({local.x, local.y, -350.0f});
        // The sprite falls back from the screen system's icon to the copy's own, then to none.
        // Delays grow with the index, so the first icon has no delay and the rest follow one by
        // one.
        icon->SpawnResource(sprite ? sprite : icon->icon ? icon->icon->GetSprite() : nullptr, target,
                            _particlesFlying.delayBetweenResources * static_cast<float>(i), share, scaleMultiplier,
                            nullptr, onArrival);
    }
}

void Hud::Transition(bool active) {
    _active = active;
    _startTime = engine::Time::CurrentTime();
    _duration = active ? _fadeInDuration : _fadeOutDuration;
    _inTransition = true;
    // Input goes off for both directions; Update turns it on again after a fade in, and after a
    // fade out it stays off.
    DisableInput();
}

void Hud::Update() {
    if (!_inTransition) return;
    // A duration of 0 or less counts as finished, which avoids the division and ends the fade at
    // the next Update.
    const float p = _duration > 0.0f ? static_cast<float>((engine::Time::CurrentTime() - _startTime) / _duration) : 1.0f;
    if (p < 1.0f) {
        // A quarter of the way through, alpha is 0.25 when fading in and 0.75 when fading out.
        SetAlpha(_active ? p : 1.0f - p);
        return;
    }
    _inTransition = false;
    SetAlpha(_active ? 1.0f : 0.0f);
    if (_active) EnableInput();
}

void Hud::ShowAll() {
    Show(false);
    // The booster row fades on its own canvas group, so it is asked separately, and it may stay
    // hidden while a shot booster is at work.
    ShowBoosters(true);
}

void Hud::HideAll() {
    Hide(false);
    ShowBoosters(false);
}

void Hud::ShowBoosters(bool show) {
    BoosterUi* boosters = _boosterUi.Get();
    if (!boosters) return;
    if (show) boosters->Show();
    else boosters->Hide();
}

void Hud::ShowShopNSpinningWheel(bool active) {
    engine::GameObject* widget = _shopNSpinningWheelUi.Get();
    if (!widget) return;
    ShopNSpinningWheelUi* ui = widget->GetComponent<ShopNSpinningWheelUi>();
    if (!active) {
        // Hiding leaves the object active, unlike DisableShopNSpinningWheel.
        if (ui) ui->Hide();
        return;
    }
    // The object is activated before Show is called on it, and a widget already shown is not shown
    // a second time.
    if (!widget->ActiveSelf()) widget->SetActive(true);
    if (ui && !ui->Shown()) ui->Show();
}

void Hud::DisableShopNSpinningWheel() {
    if (engine::GameObject* widget = _shopNSpinningWheelUi.Get()) widget->SetActive(false);
    // Hidden as well as deactivated, so that a later ShowShopNSpinningWheel(true) does not take it
    // for still shown and skip Show.
    if (ShopNSpinningWheelUi* ui = GetShopNSpinningWheelUi(); ui && ui->Shown()) ui->Hide();
}

ShopNSpinningWheelUi* Hud::GetShopNSpinningWheelUi() const {
    engine::GameObject* widget = _shopNSpinningWheelUi.Get();
    return widget ? widget->GetComponent<ShopNSpinningWheelUi>() : nullptr;
}

void Hud::ResetSpinningWheelTimer(float seconds) {
    if (ShopNSpinningWheelUi* ui = GetShopNSpinningWheelUi()) ui->ResetTimer(seconds);
}

TimeUtils::DateTime Hud::SpinningWheelCountdownEndDate() const {
    const ShopNSpinningWheelUi* ui = GetShopNSpinningWheelUi();
    // Without the widget the end date is the present moment, so a caller sees no time left to
    // wait.
    return ui ? ui->CountdownEndDate() : TimeUtils::Now();
}

}  // namespace Tierfall
