// The button wrapper of the screens: a label, grey-out effects that follow the interactable switch, and one
// listener set by the screen that shows it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/base/CallbackList.h"
#include "game/ui/UiGrayEffect.h"

namespace UiPackage {

class UiButton : public engine::Component {
public:
    // Set in the scene (before creation).
    engine::ObjRef<engine::Text> _textLbl;
    std::vector<engine::ObjRef<UiGrayEffect>> _effectGrayList;

    Ostrel::CallbackList<bool> InteractableChanged;

    // Adds the button widget when the object has none, and listens to its clicks.
    void Awake() override;

    // Shows or hides the button's object and stores the listener.
    void Init(std::function<void()> buttonListener, bool visible);
    void SetText(const std::string& text);
    std::string Text() const;
    engine::Button* Button();
    bool Interactable();
    void SetInteractable(bool interactable);

protected:
    virtual void OnInteractableChanged(bool interactable);
    virtual void OnButtonClicked();

    std::function<void()> _buttonListener;

private:
    engine::ObjRef<engine::Button> _button;
};

}  // namespace UiPackage
