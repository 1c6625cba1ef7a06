/*
 * Edits a line of text and mirrors it into a Text component. Focus starts in ActivateInputField
 * and is dropped in OnDeselect, whichever way the edit ends. While focused, Update first inserts
 * typed text and then handles at most one editing key per frame. The text is stored as UTF-8 but
 * the caret counts code points, so edits decode the string, change the list and encode it again.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

// The decode and encode run even without a limit, because that round trip is what repairs invalid
// bytes.
std::string Limited(const std::string& text, int limit) {
    std::vector<char32_t> cps = utf8::Decode(text);
    if (limit > 0 && static_cast<int>(cps.size()) > limit) cps.resize(static_cast<size_t>(limit));
    return utf8::Encode(cps);
}

}  // namespace

void InputField::SetTextWithoutNotify(const std::string& text) {
    _text = Limited(text, _characterLimit);
    // The caret only moves when the new text is too short for it: at 8, it drops to 4 for a text
    // of 4 code points.
    _caret = std::min(_caret, utf8::Length(_text));
    Show();
}

void InputField::SetText(const std::string& text) {
    const std::string before = _text;
    SetTextWithoutNotify(text);
    // Compared after limiting, so an input that is cut back to the old text raises no event.
    if (_text != before) _onValueChanged.Invoke(_text);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    EventSystem* es = EventSystem::Current();
    if (!es) return;
    _focused = true;
    _caret = utf8::Length(_text);
    // Selecting comes before text input is switched on: another field losing the selection
    // switches it off in its OnDeselect.
    es->SetSelected(this);
    const RectTransform* rt = GetGameObject().GetComponent<RectTransform>();
    const UiRect r = rt ? rt->ScreenRect() : UiRect{};
    es->SetTextInputActive(true, {r.min.x, r.min.y, r.Width(), r.Height()});
    Show();
}

void InputField::DeactivateInputField() {
    if (EventSystem* es = EventSystem::Current(); es && es->Selected() == this) {
        es->SetSelected(nullptr);  // comes back through OnDeselect
        return;
    }
    OnDeselect();
}

void InputField::OnDeselect() {
    // Makes the end of an edit happen once. The flag is cleared before the listeners run, so one
    // that deactivates the field again does not raise the event twice.
    if (!_focused) return;
    _focused = false;
    if (EventSystem* es = EventSystem::Current()) es->SetTextInputActive(false);
    Show();
    _onEndEdit.Invoke(_text);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (_focused) DeactivateInputField();
}

void InputField::OnPointerClick(const PointerEventData&) {
    // A click on a field already in use is ignored; activating again would throw the caret to the
    // end.
    if (!IsActiveAndEnabled() || !IsInteractable() || _focused) return;
    ActivateInputField();
}

void InputField::Insert(const std::string& utf8) {
    std::vector<char32_t> cps = utf8::Decode(_text);
    int caret = std::clamp(_caret, 0, static_cast<int>(cps.size()));
    for (char32_t c : utf8::Decode(utf8)) {
        if (c < 0x20 || c == 0x7F) continue;  // control characters are keys, not text
        // Existing text wins over new text. With a limit of 3, typing "cd" into "ab" with the
        // caret at 1 gives "acb" and a caret of 2.
        if (_characterLimit > 0 && static_cast<int>(cps.size()) >= _characterLimit) break;
        cps.insert(cps.begin() + caret, c);
        ++caret;
    }
    // Set before SetText, which clamps the caret, redraws and calls the listeners, so they see the
    // new position.
    _caret = caret;
    SetText(utf8::Encode(cps));
}

void InputField::Update() {
    Selectable::Update();
    if (!_focused) return;
    EventSystem* es = EventSystem::Current();
    if (!es) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    if (!es->TypedText().empty()) Insert(es->TypedText());
    // Decoded again here, since Insert and its listeners may have changed the text.
    std::vector<char32_t> cps = utf8::Decode(_text);
    const int n = static_cast<int>(cps.size());
    _caret = std::clamp(_caret, 0, n);
    // While the input method composes, the keys belong to it.
    if (es->Composition().empty()) {
        if (Input::GetKeyDown(KeyCode::Backspace) && _caret > 0) {
            cps.erase(cps.begin() + (_caret - 1));
            --_caret;
            SetText(utf8::Encode(cps));
        } else if (Input::GetKeyDown(KeyCode::Delete) && _caret < n) {
            cps.erase(cps.begin() + _caret);
            SetText(utf8::Encode(cps));
        } else if (Input::GetKeyDown(KeyCode::LeftArrow)) {
            _caret = std::max(0, _caret - 1);
        } else if (Input::GetKeyDown(KeyCode::RightArrow)) {
            _caret = std::min(n, _caret + 1);
        } else if (Input::GetKeyDown(KeyCode::Home)) {
            _caret = 0;
        } else if (Input::GetKeyDown(KeyCode::End)) {
            _caret = n;
        } else if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
                   Input::GetKeyDown(KeyCode::Escape)) {
            DeactivateInputField();
            return;
        }
    }
    Show();
}

void InputField::Show() {
    const bool empty = _text.empty();
    // Focus alone hides the placeholder, even while the text is still empty.
    if (Graphic* p = _placeholder.Get()) p->SetEnabled(empty && !_focused);
    Text* t = _textComponent.Get();
    if (!t) return;
    t->SetText(_text);
    EventSystem* es = EventSystem::Current();
    const std::string composing = _focused && es ? es->Composition() : std::string();
    t->SetComposition(composing);
    // The caret blinks (in real time, so a paused game still shows it); it stays while text is being composed.
    const bool on = _focused && (!composing.empty() || std::fmod(Time::UnscaledTime(), 1.0) < 0.6);
    t->SetCaret(on ? _caret : -1, t->Color());
}

}  // namespace engine
