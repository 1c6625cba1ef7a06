// One full-screen panel of the interface, with its own canvas (shown while enabled) and canvas group (alpha and
// input). Its show and hide may be animated by a transition asset, of which it keeps a private copy.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace UiPackage {

class UiTransition;

class UiScreen : public engine::Component {
public:
    // Set in the scene (before creation).
    // When another screen is stacked over this one: hide it (true) or keep it visible without input (false).
    bool _stackHide = true;
    // Shared asset, may be empty; Init replaces it by a private copy.
    std::shared_ptr<UiTransition> _transition;

    void Awake() override;

    // Takes the canvas and group, copies the transition, hides the canvas and activates the object.
    void Init();
    // Advances the transition, then the screen's own per-frame step while it is shown.
    void UpdateScreen();
    // instant skips the transition: the screen is shown at full alpha at once.
    virtual void Show(bool instant);
    void Hide(bool instant);
    void EnableInput();
    void DisableInput();
    float GetAlpha() const;
    void SetAlpha(float alpha);
    // The screen's canvas is enabled.
    bool IsVisible() const;
    bool StackHide() const { return _stackHide; }
    // Interactable and blocking the pointer.
    bool HasInput() const;

    UiTransition* Transition() const { return _transition.get(); }
    engine::Canvas* ScreenCanvas() const { return _screenCanvas.Get(); }

protected:
    virtual void OnUpdate() {}
    virtual void OnShow() {}
    virtual void OnHide() {}
    virtual void OnTransitionIn() {}
    virtual void OnTransitionOut() {}

    engine::ObjRef<engine::CanvasGroup> _screenCanvasGroup;

private:
    void TakeParts();
    void TransitionInFinished();
    void TransitionOutFinished();

    engine::ObjRef<engine::Canvas> _screenCanvas;
};

}  // namespace UiPackage
