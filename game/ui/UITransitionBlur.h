// Cross-fades a blurred background from its sharp still to its blurred one (in) and back (out).
#pragma once

#include "game/ui/TimedTransition.h"
#include "game/ui/UiTransition.h"

namespace UiPackage {

// The position of the blend is kept as time left in _timer, and the blur is worked out from it
// between _blurFrom and _blurTo. Turning round midway therefore takes only swapped ends and a
// mirrored time left.
class UITransitionBlur : public UiTransition {
public:
    explicit UITransitionBlur(float duration = 1.0f) : _timer(duration) {}

    std::shared_ptr<UiTransition> Clone() const override { return std::make_shared<UITransitionBlur>(*this); }

    float Duration() const { return _timer.Duration(); }
    bool Running() const { return _timer.Running(); }
    // Stays set from the start of the way out until the clock runs out or a way in begins.
    bool TransitionOutRunning() const { return _transitionOut; }

protected:
    void PerformTransitionIn() override;
    void PerformTransitionOut() override;
    void OnUpdate() override;
    void OnCancel() override { _timer.Cancel(); }

private:
    void Begin();
    void ApplyBlur(float value);

    TimedTransition _timer;
    float _blurFrom = 0.0f;
    float _blurTo = 1.0f;
    bool _transitionOut = false;
    bool _warned = false;
};

}  // namespace UiPackage
