// Keeps a label showing the text of a strings-table key (with its arguments) in the language in use: set when
// the label's object wakes or is shown, and again whenever the player switches language.
//
//   Localize(Label("Title", card, "", ...), "settings.title");
//   LocalizedText::Bind(bestLabel, "hud.best_score", {best});   // "Best: {0}" with the number grouped
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace Tierfall {

class LocalizedText : public engine::Component {
public:
    // One "{n}" of the text: a text as it is, or a whole number written as the language writes it.
    struct Arg {
        Arg(std::string text) : text(std::move(text)) {}
        Arg(const char* text) : text(text) {}
        Arg(long long number) : number(number), isNumber(true) {}
        Arg(int number) : number(number), isNumber(true) {}
        std::string Shown() const;

        std::string text;
        long long number = 0;
        bool isNumber = false;
    };

    // The component of the label's object, added when it has none, showing `key` from now on. Null without a
    // label.
    static LocalizedText* Bind(engine::Text* label, std::string key, std::vector<Arg> args = {});

    LocalizedText() = default;
    // A copy listens for itself once enabled.
    LocalizedText(const LocalizedText& other);

    const std::string& Key() const { return _key; }
    const std::vector<Arg>& Args() const { return _args; }
    void Set(std::string key, std::vector<Arg> args = {});
    // Writes the text into the label now.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _key;
    std::vector<Arg> _args;
    int _listener = 0;
};

// Binds the label to the key and hands the label back (for builders that go on setting it up).
engine::Text* Localize(engine::Text* label, std::string key, std::vector<LocalizedText::Arg> args = {});

}  // namespace Tierfall
