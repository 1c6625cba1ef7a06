/*
 * Moves a blurred background's mix value over time, towards 1 coming in and towards 0 going out.
 * The two Perform methods set the ends and call Begin, which starts the clock and applies the
 * first value; OnUpdate then advances the clock, applies each step and reports the end.
 */
#include "game/ui/UITransitionBlur.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ui/UIScreenBlurBackground.h"

namespace UiPackage {

void UITransitionBlur::PerformTransitionIn() {
    _transitionOut = false;
    _blurFrom = 0.0f;
    _blurTo = 1.0f;
    Begin();
}

void UITransitionBlur::PerformTransitionOut() {
    _transitionOut = true;
    _blurFrom = 1.0f;
    _blurTo = 0.0f;
    Begin();
}

void UITransitionBlur::Begin() {
    // Reversing a running blend takes as long as it had run, so the blur goes back smoothly from where it is.
    const float remaining = _timer.RemainingTime();
    // With a duration of 1 and 0.7 left on the way in, the blur is at 0.3. The way out then gets
    // 0.3 of time and starts at progress 0.7, which is again a blur of 1 - 0.7 = 0.3.
    _timer.Begin(remaining > 0.0f ? _timer.Duration() - remaining : _timer.Duration());
    const float progress = _timer.Duration() > 0.0f ? (_timer.Duration() - _timer.RemainingTime()) / _timer.Duration()
                                                    : 1.0f;
    ApplyBlur(_blurFrom + (_blurTo - _blurFrom) * progress);
}

void UITransitionBlur::OnUpdate() {
    float progress = 0.0f;
    const bool finished = _timer.Advance(engine::Time::DeltaTime(), progress);
    // Advance also returns false while idle, with progress left at 0; without the Running check an
    // idle transition would write _blurFrom at every update.
    if (!finished && !_timer.Running()) return;
    ApplyBlur(_blurFrom + (_blurTo - _blurFrom) * progress);
    if (finished) {
        _transitionOut = false;
        TransitionFinished();
    }
}

void UITransitionBlur::ApplyBlur(float value) {
    auto* background = dynamic_cast<UIScreenBlurBackground*>(_screen.Get());
    if (background) {
        background->SetBlur(value);
    } else if (!_warned && _screen) {
        // A running blend comes here at each update, so the flag keeps the error to one.
        _warned = true;
        engine::Debug::LogError("UITransitionBlur on \"" + _screen->GetGameObject().Name() +
                                "\", which is not a blurred background: nothing to blur");
    }
}

}  // namespace UiPackage
