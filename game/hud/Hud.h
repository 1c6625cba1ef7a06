// The heads-up display: the screen at the bottom of the stack during play. It holds the coin counter, the
// player level and its bar, the score and best score and the settings button, fades itself in and out, and
// runs the flying-reward effect that credits a reward when its first icon reaches the counter.
#pragma once

#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/ObjRef.h"
#include "game/base/Currency.h"
#include "game/hud/BoosterUi.h"
#include "game/base/TimeUtils.h"
#include "game/hud/CoinsUi.h"
#include "game/hud/ParticlesFlying.h"
#include "game/hud/ProgressionCounterUi.h"
#include "game/hud/ScoreCounterUi.h"
#include "game/presentation/VirtualCameraController.h"
#include "game/ui/UiHud.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace UiPackage {
class UiButton;
}

namespace Tierfall {

class PlayerData;
class ShopNSpinningWheelUi;

class Hud : public UiPackage::UiHud {
public:
    // Set in the scene (before creation). Widgets of features the game does not have yet stay empty.
    engine::ObjRef<ProgressionCounterUi> _progressionCounterUi;
    engine::ObjRef<ScoreCounterUi> _scoreCounterUi;
    engine::ObjRef<CoinsUi> _coinsUi;
    engine::ObjRef<BoosterUi> _boosterUi;                      // the booster buttons, may be empty
    engine::ObjRef<engine::GameObject> _shopNSpinningWheelUi;  // the shop-and-wheel widget, may be empty
    engine::ObjRef<UiPackage::UiButton> _settingsButton;
    engine::ObjRef<UiPackage::UiButton> _shopbutton;  // may be empty
    float _fadeInDuration = 0.3f;
    float _fadeOutDuration = 0.3f;
    ParticlesFlying _particlesFlying;

    void InitCamera(VirtualCameraController* cameraController);
    VirtualCameraController* CameraController() const override { return _cameraController.Get(); }
    ProgressionCounterUi* GetProgressionCounterUi() const { return _progressionCounterUi.Get(); }
    ScoreCounterUi* GetScoreCounterUi() const { return _scoreCounterUi.Get(); }
    CoinsUi* GetCoinsUi() const { return _coinsUi.Get(); }
    BoosterUi* GetBoosterUi() const { return _boosterUi.Get(); }
    const ParticlesFlying& GetParticlesFlying() const { return _particlesFlying; }

    // Wires the buttons and the level-up listener and shows the coin balance at once. onNoAds is not used.
    void InitActions(std::function<void()> onSettingsButton, std::function<void()> onShopButton,
                     std::function<void()> onLevelUp, std::function<void()> onNoAds,
                     std::function<void()> onSpinningWheel);

    void Show3DParticle(const glm::vec3& position2d, const Currency& currencyData, engine::Transform* destination,
                        std::function<void()> cbFinished, bool addCoins) override;
    engine::Transform* GetHUDDestionation(CurrencyType type) const;
    static float GetHUDParticlesScale(CurrencyType type);

    // The display's own fade in or out (the game uses ShowAll and HideAll).
    void Transition(bool active);
    bool InTransition() const { return _inTransition; }
    void ShowAll();
    void HideAll();
    void ShowBoosters(bool show);
    void ShowShopNSpinningWheel(bool active);
    void DisableShopNSpinningWheel();
    // The prize wheel's cooldown, kept by the shop-and-wheel widget (now when there is none).
    void ResetSpinningWheelTimer(float seconds);
    TimeUtils::DateTime SpinningWheelCountdownEndDate() const;
    ShopNSpinningWheelUi* GetShopNSpinningWheelUi() const;

    void Update() override;

private:
    // Where an interface point of the reward effect is on the screen, in pixels.
    static glm::vec2 InterfacePointToScreen(const glm::vec3& position2d);

    PlayerData* _playerData = nullptr;
    bool _inTransition = false;
    double _startTime = 0.0;
    float _duration = 0.0f;
    bool _active = false;
    engine::ObjRef<VirtualCameraController> _cameraController;
};

}  // namespace Tierfall
