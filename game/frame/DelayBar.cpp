/*
 * Mirrors a running delay in an image's fill amount; without an image the countdown still runs and
 * reports its ticks.
 */
#include "game/frame/DelayBar.h"

#include "engine/core/GameObject.h"

namespace TovPackages::TimerUtils {

void DelayBar::Start() {
    Initialize();
    Delay::Start();
}

void DelayBar::Initialize() {
    // Read before the base call, because that call makes the timer and would hide that this is the
    // first run.
    const bool first = !GetTimer();
    Delay::Initialize();
    if (!first) return;
    if (engine::Image* image = _image.Get()) image->GetGameObject().SetActive(false);
}

void DelayBar::StartCountdown() {
    // Has to precede showing the bar: the first Initialize hides it, and left to the base call it
    // would do so after SetActive(true).
    Initialize();
    if (engine::Image* image = _image.Get(); image && _delay > 0.0f) {
        image->SetFillAmount(_isInversed ? 1.0f : 0.0f);
        image->GetGameObject().SetActive(true);
    }
    Delay::StartCountdown();
}

void DelayBar::Tick(Timer& timer) {
    if (engine::Image* image = _image.Get()) {
        const float past = timer.PastNormalized();
        image->SetFillAmount(_isInversed ? 1.0f - past : past);
    }
    Delay::Tick(timer);
}

}  // namespace TovPackages::TimerUtils
