/*
 * Shows and hides a panel by switching its canvas, and its input by two flags of the canvas group.
 * Init has to come first, as it takes these parts and readies the private transition; after that
 * Show and Hide start a change, UpdateScreen steps it and the two Finished callbacks complete it.
 * OnShow and OnHide run when a change starts, OnTransitionIn and OnTransitionOut when an animated
 * one ends.
 */
#include "game/ui/UiScreen.h"

#include "engine/core/GameObject.h"
#include "game/ui/UiTransition.h"

namespace UiPackage {

void UiScreen::Awake() { TakeParts(); }

void UiScreen::TakeParts() {
    engine::GameObject& go = GetGameObject();
    // A screen cannot work without them; an object built without them gets them here.
    engine::Canvas* canvas = go.GetComponent<engine::Canvas>();
    if (!canvas) canvas = go.AddComponent<engine::Canvas>();
    engine::CanvasGroup* group = go.GetComponent<engine::CanvasGroup>();
    if (!group) group = go.AddComponent<engine::CanvasGroup>();
    _screenCanvas = canvas;
    _screenCanvasGroup = group;
}

void UiScreen::Init() {
    TakeParts();
    if (_transition) {
        // The copy is made before Init ties it to this screen, so screens that share the asset do
        // not share a running transition.
        _transition = _transition->Clone();
        _transition->Init(this);
    }
    // Visibility hangs on the canvas, so it goes off before the object is activated and the panel
    // stays unseen until Show.
    _screenCanvas->SetEnabled(false);
    GetGameObject().SetActive(true);
}

void UiScreen::UpdateScreen() {
    if (_transition) _transition->TransitionUpdate();
    // If the transition's step has just ended a hide, the canvas is already off here and OnUpdate
    // is skipped.
    if (IsVisible()) OnUpdate();
}

void UiScreen::Show(bool instant) {
    if (!instant && _transition) {
        _transition->TranstionIn([this] { TransitionInFinished(); });
    } else if (instant) {
        // A running transition must not finish later and undo this.
        if (_transition) _transition->Cancel();
        SetAlpha(1.0f);
    }
    EnableInput();
    if (engine::Canvas* canvas = _screenCanvas.Get()) canvas->SetEnabled(true);
    OnShow();
}

void UiScreen::Hide(bool instant) {
    if (instant || !_transition) {
        if (engine::Canvas* canvas = _screenCanvas.Get()) canvas->SetEnabled(false);
    } else {
        // Input stops at once, but the canvas stays on until TransitionOutFinished, so IsVisible
        // holds and OnUpdate still runs while the screen animates out.
        DisableInput();
        _transition->TransitionOut([this] { TransitionOutFinished(); });
    }
    OnHide();
}

void UiScreen::TransitionInFinished() {
    EnableInput();
    OnTransitionIn();
}

void UiScreen::TransitionOutFinished() {
    if (engine::Canvas* canvas = _screenCanvas.Get()) canvas->SetEnabled(false);
    OnTransitionOut();
}

void UiScreen::EnableInput() {
    if (engine::CanvasGroup* group = _screenCanvasGroup.Get()) {
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
}

void UiScreen::DisableInput() {
    if (engine::CanvasGroup* group = _screenCanvasGroup.Get()) {
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    }
}

float UiScreen::GetAlpha() const {
    const engine::CanvasGroup* group = _screenCanvasGroup.Get();
    return group ? group->Alpha() : 0.0f;
}

void UiScreen::SetAlpha(float alpha) {
    if (engine::CanvasGroup* group = _screenCanvasGroup.Get()) group->SetAlpha(alpha);
}

bool UiScreen::IsVisible() const {
    const engine::Canvas* canvas = _screenCanvas.Get();
    return canvas && canvas->Enabled();
}

bool UiScreen::HasInput() const {
    const engine::CanvasGroup* group = _screenCanvasGroup.Get();
    return group && group->Interactable() && group->BlocksRaycasts();
}

}  // namespace UiPackage
