// The player-level widget of the HUD: the current and next level and the bar towards the next level-up.
#pragma once

#include <functional>

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/progression/CounterUis.h"

namespace Tierfall {

class ProgressionCounterUi : public engine::Component, public IProgressionCounterUi {
public:
    static constexpr float FILL_TIME = 0.5f;

    // Set in the scene (before creation).
    engine::ObjRef<engine::Text> _currentLevel;
    engine::ObjRef<engine::Text> _nextLevel;
    engine::ObjRef<engine::Slider> _toNextLevelBar;

    // The listener told after each level-up (may be empty).
    void Init(std::function<void()> levelUpListener);
    void SetInitialLevel(int level) override;
    void SetProgressionLevel(int level) override;
    // Tweens the bar to the amount (clamped to 0..1); a new amount replaces a running tween.
    void SetFillAmount(float amount) override;

    float BarValue() const;

private:
    void SetTexts(int level);

    std::function<void()> _levelUpListener;
    engine::TweenHandle _fillTween;
};

}  // namespace Tierfall
