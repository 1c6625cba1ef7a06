/*
 * Fades a canvas group in and out, lets it take touches only while it stands fully shown, and
 * plays an attention animation while no countdown runs. Init wires the button, the countdown's two
 * events and the language event, and OnDestroy takes the event bindings off again. Show and Hide
 * only note the wish and start a fade, which Update then carries out frame by frame. SetReachable
 * switches touches off at the start of a fade out and on at the end of a fade in.
 */
#include "game/hud/ShopNSpinningWheelUi.h"

#include <algorithm>
#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/data/Strings.h"

namespace Tierfall {

void ShopNSpinningWheelUi::Init(std::function<void()> /*onShopButton*/, std::function<void()> onSpinningWheel) {
    if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(0.0f);
    SetReachable(false);
    if (UiPackage::UiButton* button = _spinningWheelButton.Get()) button->Init(std::move(onSpinningWheel), true);
    auto* countdown = _spinningWheelCountdown.Get();
    if (!countdown) return;
    // The handlers capture a checked handle instead of this, so an event raised after the
    // component is gone finds null and does nothing.
    engine::ObjRef<ShopNSpinningWheelUi> self(this);
    // Bindings of an earlier Init go first; otherwise a second call would leave each handler
    // subscribed twice.
    countdown->OnCountdownEnded.Remove(_endedBinding);
    countdown->OnCountDownStarted.Remove(_startedBinding);
    Strings::LanguageChanged().Remove(_languageBinding);
    _languageBinding = Strings::LanguageChanged().Add([self] {
        if (ShopNSpinningWheelUi* ui = self.Get())
            if (auto* c = ui->_spinningWheelCountdown.Get()) c->SetIdleText(Strings::Get("wheel.idle"));
    });
    _endedBinding = countdown->OnCountdownEnded.Add([self] {
        if (ShopNSpinningWheelUi* ui = self.Get())
            if (engine::AnimationPlayer* animation = ui->_timerAnimation.Get()) animation->Play(ANIM_ATTENTION);
    });
    _startedBinding = countdown->OnCountDownStarted.Add([self] {
        if (ShopNSpinningWheelUi* ui = self.Get())
            if (engine::AnimationPlayer* animation = ui->_timerAnimation.Get()) animation->Stop();
    });
    // The events report only later changes, so the state the countdown is in now has to be applied
    // by hand.
    if (engine::AnimationPlayer* animation = _timerAnimation.Get()) {
        if (countdown->IsCountdownRunning()) animation->Stop();
        else animation->Play(ANIM_ATTENTION);
    }
}

void ShopNSpinningWheelUi::OnDestroy() {
    Strings::LanguageChanged().Remove(_languageBinding);
    if (auto* countdown = _spinningWheelCountdown.Get()) {
        countdown->OnCountdownEnded.Remove(_endedBinding);
        countdown->OnCountDownStarted.Remove(_startedBinding);
    }
}

void ShopNSpinningWheelUi::Show() {
    _shown = true;
    Fade(true);
}

void ShopNSpinningWheelUi::Hide() {
    _shown = false;
    Fade(false);
}

void ShopNSpinningWheelUi::Fade(bool in) {
    const engine::CanvasGroup* group = _canvasGroup.Get();
    // Starting from the current alpha avoids a jump when a fade is turned round: a Hide at alpha
    // 0.4 runs from 0.4 to 0, still over the full FADE_TIME.
    _fadeFrom = group ? group->Alpha() : (in ? 0.0f : 1.0f);
    _fadeTo = in ? 1.0f : 0.0f;
    _fadeTime = 0.0f;
    _fading = true;
    // Reachable once fully shown; out of reach as soon as it starts to go.
    if (!in) SetReachable(false);
}

void ShopNSpinningWheelUi::Update() {
    if (!_fading) return;
    _fadeTime += engine::Time::DeltaTime();
    // The clamp makes a long frame land exactly on _fadeTo: 0.6 s of a 0.5 s fade gives 1, not
    // 1.2.
    const float p = std::clamp(_fadeTime / FADE_TIME, 0.0f, 1.0f);
    if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(_fadeFrom + (_fadeTo - _fadeFrom) * p);
    if (p < 1.0f) return;
    _fading = false;
    // _fadeTo is either 0 or 1, so this is true after a fade in only.
    SetReachable(_fadeTo > 0.5f);
}

void ShopNSpinningWheelUi::SetReachable(bool reachable) {
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetInteractable(reachable);
        group->SetBlocksRaycasts(reachable);
    }
}

void ShopNSpinningWheelUi::ResetTimer(float seconds) {
    auto* countdown = _spinningWheelCountdown.Get();
    if (!countdown) return;
    countdown->SetEndDate(TimeUtils::Now() + TimeUtils::FromSeconds(std::max(seconds, 0.0f)));
    countdown->StartCountdown();
}

TimeUtils::DateTime ShopNSpinningWheelUi::CountdownEndDate() const {
    const auto* countdown = _spinningWheelCountdown.Get();
    return countdown ? countdown->EndDate() : TimeUtils::Now();
}

bool ShopNSpinningWheelUi::CooldownRunning() const {
    const auto* countdown = _spinningWheelCountdown.Get();
    return countdown && countdown->IsCountdownRunning();
}

bool ShopNSpinningWheelUi::Reachable() const {
    const engine::CanvasGroup* group = _canvasGroup.Get();
    return _shown && !_fading && group && group->Interactable() && GetGameObject().ActiveInHierarchy();
}

bool ShopNSpinningWheelUi::Attention() const {
    const engine::AnimationPlayer* animation = _timerAnimation.Get();
    return animation && animation->IsPlaying(ANIM_ATTENTION);
}

}  // namespace Tierfall
