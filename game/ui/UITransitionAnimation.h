// Plays the screen's animator: trigger "show" to come in, "hide" to go out; the screen counts as gone once the
// close time has passed. Coming in never reports an end: the screen takes input as soon as it is shown.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/ObjRef.h"
#include "game/ui/UiTransition.h"

namespace UiPackage {

class UITransitionAnimation : public UiTransition {
public:
    static constexpr const char* TRANSITION_SHOW = "show";
    static constexpr const char* TRANSITION_HIDE = "hide";

    std::shared_ptr<UiTransition> Clone() const override { return std::make_shared<UITransitionAnimation>(*this); }

    float CloseTime() const { return _closeTime; }
    engine::Animator* GetAnimator() const { return _animator.Get(); }

protected:
    void OnInit() override;
    void PerformTransitionIn() override;
    void PerformTransitionOut() override;
    void OnUpdate() override;
    void OnCancel() override { _closing = false; }

private:
    engine::ObjRef<engine::Animator> _animator;
    float _closeTime = 1.0f;
    // The close wait is counted here, in the updates the screen system gives every screen, rather than in a
    // routine of the screen: such a routine would die when the screen leaves the stack (its parent is inactive)
    // and the screen would never be told that it closed.
    float _closeRemaining = 0.0f;
    bool _closing = false;
};

}  // namespace UiPackage
