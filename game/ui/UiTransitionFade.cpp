#include "game/ui/UiTransitionFade.h"

#include <limits>

#include "engine/core/Time.h"
#include "game/ui/UiScreen.h"

namespace UiPackage {

void UiTransitionFade::PerformTransitionIn() {
    _alphaFrom = 0.0f;
    _alphaTo = 1.0f;
    Begin();
}

void UiTransitionFade::PerformTransitionOut() {
    _alphaFrom = 1.0f;
    _alphaTo = 0.0f;
    Begin();
}

void UiTransitionFade::Begin() {
    UiScreen* screen = _screen.Get();
    const float remaining = _timer.RemainingTime();
    // Only a fade started in this very instant counts as running: then the new one carries on from the alpha
    // reached. A fade interrupted later starts over from its own start value and takes the whole duration.
    const bool running = remaining > 0.0f &&
                         (_timer.Duration() - remaining) < std::numeric_limits<float>::denorm_min();
    if (running) {
        if (screen) _alphaFrom = screen->GetAlpha();
        _timer.Begin(_timer.Duration() - remaining);
    } else {
        _timer.Begin(_timer.Duration());
    }
    // Shown at the start value from the first frame, not at whatever alpha the group had.
    if (screen) screen->SetAlpha(_alphaFrom);
}

void UiTransitionFade::OnUpdate() {
    float progress = 0.0f;
    const bool finished = _timer.Advance(engine::Time::DeltaTime(), progress);
    if (!finished && !_timer.Running()) return;
    if (UiScreen* screen = _screen.Get()) screen->SetAlpha(_alphaFrom + (_alphaTo - _alphaFrom) * progress);
    if (finished) TransitionFinished();
}

}  // namespace UiPackage
