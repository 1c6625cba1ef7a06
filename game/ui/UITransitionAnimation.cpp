/*
 * Plays a screen's show and hide through animator triggers and times the end of the hide itself.
 * OnInit looks up the animator on the screen and takes the length of its first clip as the close
 * time. PerformTransitionOut starts the countdown, and OnUpdate ends it with TransitionFinished.
 */
#include "game/ui/UITransitionAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/ui/UiScreen.h"

namespace UiPackage {

void UITransitionAnimation::OnInit() {
    UiScreen* screen = _screen.Get();
    _animator = screen ? screen->GetComponent<engine::Animator>() : nullptr;
    engine::Animator* animator = _animator.Get();
    // The close time then keeps its default of 1, so a hide still ends without an animator.
    if (!animator || !animator->RuntimeController()) return;
    const auto clips = animator->RuntimeController()->AnimationClips();
    if (!clips.empty() && clips.front()) _closeTime = clips.front()->Length();
}

void UITransitionAnimation::PerformTransitionIn() {
    // A close still pending from an earlier hide would otherwise end this showing.
    _closing = false;
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(TRANSITION_SHOW);
}

void UITransitionAnimation::PerformTransitionOut() {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(TRANSITION_HIDE);
    _closeRemaining = _closeTime;
    _closing = true;
}

void UITransitionAnimation::OnUpdate() {
    if (!_closing) return;
    _closeRemaining -= engine::Time::DeltaTime();
    if (_closeRemaining > 0.0f) return;
    // Cleared before the call, so a hide started from within TransitionFinished is not wiped out.
    _closing = false;
    TransitionFinished();
}

}  // namespace UiPackage
