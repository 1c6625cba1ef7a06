// Fades the screen's canvas group in (alpha to 1) or out (alpha to 0) over a duration of game time.
#pragma once

#include "game/ui/TimedTransition.h"
#include "game/ui/UiTransition.h"

namespace UiPackage {

class UiTransitionFade : public UiTransition {
public:
    explicit UiTransitionFade(float duration = 1.0f) : _timer(duration) {}

    std::shared_ptr<UiTransition> Clone() const override { return std::make_shared<UiTransitionFade>(*this); }

    float Duration() const { return _timer.Duration(); }
    float RemainingTime() const { return _timer.RemainingTime(); }
    bool Running() const { return _timer.Running(); }

protected:
    void PerformTransitionIn() override;
    void PerformTransitionOut() override;
    void OnUpdate() override;
    void OnCancel() override { _timer.Cancel(); }

private:
    void Begin();

    TimedTransition _timer;
    float _alphaFrom = 0.0f;
    float _alphaTo = 1.0f;
};

}  // namespace UiPackage
