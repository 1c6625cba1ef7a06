// How a screen comes and goes: an asset that each screen copies for itself and advances every frame.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/ObjRef.h"

namespace UiPackage {

class UiScreen;

class UiTransition {
public:
    using Callback = std::function<void()>;

    virtual ~UiTransition() = default;

    // The private copy a screen keeps of the shared asset.
    virtual std::shared_ptr<UiTransition> Clone() const = 0;

    void Init(UiScreen* screen);
    // Stores the callback, then starts the transition.
    void TranstionIn(Callback onFinished);
    void TransitionOut(Callback onFinished);
    void TransitionUpdate() { OnUpdate(); }
    // Calls the stored callback, if any.
    void TransitionFinished();
    // Stops a running transition where it is, without its callback (an instant show or hide).
    void Cancel();

    UiScreen* Screen() const { return _screen.Get(); }

protected:
    UiTransition() = default;
    UiTransition(const UiTransition&) = default;
    UiTransition& operator=(const UiTransition&) = default;

    virtual void OnInit() {}
    virtual void PerformTransitionIn() = 0;
    virtual void PerformTransitionOut() = 0;
    virtual void OnUpdate() {}
    virtual void OnCancel() {}

    engine::ObjRef<UiScreen> _screen;
    Callback _onTransitionFinished;
};

}  // namespace UiPackage
