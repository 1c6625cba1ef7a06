// The display's prize-wheel widget: the wheel button, which draws attention while a free spin waits, and the
// countdown to the next free spin under it. It fades in and out with the board's tutorial step.
#pragma once

#include <functional>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/ui/CanvasGroup.h"
#include "game/base/TimeUtils.h"
#include "game/frame/UICountdown.h"
#include "game/ui/UiButton.h"

namespace Tierfall {

class ShopNSpinningWheelUi : public engine::Component {
public:
    static constexpr const char* ANIM_ATTENTION = "attention";
    static constexpr float FADE_TIME = 0.5f;

    // Set in the scene (before creation).
    engine::ObjRef<UiPackage::UiButton> _spinningWheelButton;
    engine::ObjRef<engine::AnimationPlayer> _timerAnimation;
    engine::ObjRef<TovPackages::TimerUtils::UICountdown> _spinningWheelCountdown;
    engine::ObjRef<engine::CanvasGroup> _canvasGroup;

    // Transparent and out of reach until shown; the button opens the wheel; the attention animation plays
    // whenever no cooldown runs.
    void Init(std::function<void()> onShopButton, std::function<void()> onSpinningWheel);
    void Show();
    void Hide();
    // The cooldown ends `seconds` from now; saved, so that it runs on after a restart.
    void ResetTimer(float seconds);
    Tierfall::TimeUtils::DateTime CountdownEndDate() const;
    bool CooldownRunning() const;
    bool Shown() const { return _shown; }
    // Fully shown: the button takes touches.
    bool Reachable() const;
    bool Attention() const;

    void Update() override;
    void OnDestroy() override;

private:
    void Fade(bool in);
    void SetReachable(bool reachable);

    bool _shown = false;
    bool _fading = false;
    float _fadeFrom = 0.0f;
    float _fadeTo = 0.0f;
    float _fadeTime = 0.0f;
    int _endedBinding = 0;
    int _startedBinding = 0;
    int _languageBinding = 0;
};

}  // namespace Tierfall
