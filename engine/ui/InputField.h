// A one-line text entry: a click focuses it; typed text (UTF-8, committed by the input method) goes in at the
// caret; Backspace and Delete remove whole code points; Return, Escape or a press elsewhere end the edit.
#pragma once

#include <string>

#include "engine/core/ObjRef.h"
#include "engine/ui/Text.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class InputField final : public Selectable {
public:
    void Update() override;
    void OnDisable() override;

    const std::string& GetText() const { return _text; }
    // Invalid UTF-8 is repaired (U+FFFD), then cut to the character limit; tells the listeners on a change.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    // Most code points allowed; 0 is no limit.
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit) { _characterLimit = limit < 0 ? 0 : limit; }
    Text* TextComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Text* text) { _textComponent = text; }
    // Shown while the field is empty.
    void SetPlaceholder(Graphic* placeholder) { _placeholder = placeholder; }
    // Caret position in code points.
    int CaretPosition() const { return _caret; }
    bool IsFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();

    UiEvent<const std::string&>& OnValueChanged() { return _onValueChanged; }
    UiEvent<const std::string&>& OnEndEdit() { return _onEndEdit; }

    void OnPointerClick(const PointerEventData& data) override;
    void OnDeselect() override;

private:
    void Insert(const std::string& utf8);
    void Show();

    std::string _text;
    int _characterLimit = 0;
    ObjRef<Text> _textComponent;
    ObjRef<Graphic> _placeholder;
    int _caret = 0;
    bool _focused = false;
    UiEvent<const std::string&> _onValueChanged;
    UiEvent<const std::string&> _onEndEdit;
};

}  // namespace engine
