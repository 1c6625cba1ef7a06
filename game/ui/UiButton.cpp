/*
 * Links a button widget to its look and its listener. A click on the widget goes through the
 * virtual OnButtonClicked to the one listener stored by Init, and a change of the interactable
 * switch goes through OnInteractableChanged to the grey effects, then to InteractableChanged. The
 * widget is found or added on first use, so the other calls do not depend on Awake having run.
 */
#include "game/ui/UiButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace UiPackage {

void UiButton::Awake() {
    // The listener captures this; it lives on the widget of the same object, so it goes with it.
    Button()->OnClick().AddListener([this] { OnButtonClicked(); });
}

engine::Button* UiButton::Button() {
    if (!_button) {
        engine::Button* button = GetComponent<engine::Button>();
        _button = button ? button : GetGameObject().AddComponent<engine::Button>();
    }
    return _button.Get();
}

void UiButton::Init(std::function<void()> buttonListener, bool visible) {
    GetGameObject().SetActive(visible);
    _buttonListener = std::move(buttonListener);
}

void UiButton::SetText(const std::string& text) {
    if (engine::Text* label = _textLbl.Get()) label->SetText(text);
}

std::string UiButton::Text() const {
    const engine::Text* label = _textLbl.Get();
    return label ? label->GetText() : std::string();
}

bool UiButton::Interactable() { return Button()->Interactable(); }

void UiButton::SetInteractable(bool interactable) {
    engine::Button* button = Button();
    // Setting the value it already has stops here, so the effects are not touched and
    // InteractableChanged is not invoked again.
    if (button->Interactable() == interactable) return;
    button->SetInteractable(interactable);
    OnInteractableChanged(interactable);
}

void UiButton::OnInteractableChanged(bool interactable) {
    for (const auto& ref : _effectGrayList) {
        if (UiGrayEffect* effect = ref.Get()) {
            effect->SetStrength(interactable ? 0.0f : 1.0f);
            continue;
        }
        // An empty slot is logged by the parent's name and then its own, and the loop goes on to
        // the remaining effects.
        const engine::Transform* parent = GetTransform().Parent();
        engine::Debug::LogError(parent ? parent->GetGameObject().Name() : std::string("(no parent)"));
        engine::Debug::LogError(GetGameObject().Name());
    }
    InteractableChanged.Invoke(interactable);
}

void UiButton::OnButtonClicked() {
    if (_buttonListener) _buttonListener();
}

}  // namespace UiPackage
