/*
 * Ties a label to a strings-table key and rewrites its text when the language changes. Bind finds
 * or adds the component on the label's object and passes key and arguments to Set, which stores
 * them and calls Refresh to format and write the text. The language listener is added in OnEnable
 * and removed in OnDisable; _listener holds its id, with 0 meaning none.
 */
#include "game/ui/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjRef.h"
#include "engine/ui/Text.h"
#include "game/data/Strings.h"

namespace Tierfall {

std::string LocalizedText::Arg::Shown() const { return isNumber ? Strings::Number(number) : text; }

LocalizedText* LocalizedText::Bind(engine::Text* label, std::string key, std::vector<Arg> args) {
    if (!label) return nullptr;
    engine::GameObject& go = label->GetGameObject();
    LocalizedText* localized = go.GetComponent<LocalizedText>();
    // Binding a label again replaces its key and arguments instead of stacking a second component.
    if (!localized) localized = go.AddComponent<LocalizedText>();
    localized->Set(std::move(key), std::move(args));
    return localized;
}

// _listener stays 0 in the copy: with the id copied, OnEnable would skip registering and OnDisable
// would remove the original's listener.
LocalizedText::LocalizedText(const LocalizedText& other)
    : Component(other), _key(other._key), _args(other._args) {}

void LocalizedText::Set(std::string key, std::vector<Arg> args) {
    _key = std::move(key);
    _args = std::move(args);
    Refresh();
}

void LocalizedText::Refresh() {
    engine::Text* label = GetComponent<engine::Text>();
    // Without a key the label keeps the text it has, as when OnEnable runs before the first Set.
    if (!label || _key.empty()) return;
    std::vector<std::string> shown;
    shown.reserve(_args.size());
    for (const Arg& arg : _args) shown.push_back(arg.Shown());
    label->SetText(Strings::Format(_key, shown));
}

void LocalizedText::OnEnable() {
    // A label that was hidden during a switch catches up as it is shown.
    if (_listener == 0) {
        engine::ObjRef<LocalizedText> self(this);
        _listener = Strings::LanguageChanged().Add([self] {
            if (LocalizedText* text = self.Get()) text->Refresh();
        });
    }
    Refresh();
}

void LocalizedText::OnDisable() {
    Strings::LanguageChanged().Remove(_listener);
    _listener = 0;
}

engine::Text* Localize(engine::Text* label, std::string key, std::vector<LocalizedText::Arg> args) {
    LocalizedText::Bind(label, std::move(key), std::move(args));
    return label;
}

}  // namespace Tierfall
