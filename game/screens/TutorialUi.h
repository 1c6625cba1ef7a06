// The hint over the board that shows the player how to aim and drop a ball.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"

namespace Tierfall {

class TutorialUi : public engine::Component {
public:
    static constexpr const char* ANIM_EVENT_SHOW = "show";
    static constexpr const char* ANIM_EVENT_HIDE = "hide";

    // Set in the scene (before creation).
    engine::ObjRef<engine::Animator> _animator;

    void ShowTutorial(bool active) {
        if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(active ? ANIM_EVENT_SHOW : ANIM_EVENT_HIDE);
    }
};

}  // namespace Tierfall
