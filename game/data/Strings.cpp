#include "game/data/Strings.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "engine/core/Log.h"
#include "engine/io/Assets.h"
#include "engine/io/Json.h"

namespace Tierfall {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;

// A table from assets/strings/<language>.json: an object of key to text. Members that are not text are
// dropped with a log line; a missing or broken file gives an empty table (and every text its key).
Table LoadTable(const std::string& language) {
    Table table;
    const std::string relative = "strings/" + language + ".json";
    std::optional<std::string> text = engine::Assets::ReadText(relative);
    if (!text) return table;
    std::optional<engine::Json> parsed = engine::ParseJson(*text, relative);
    if (!parsed || !parsed->is_object()) {
        engine::Debug::LogError("Strings: " + relative + " is not a JSON object of texts; its keys show as they are");
        return table;
    }
    for (auto it = parsed->begin(); it != parsed->end(); ++it) {
        if (it.value().is_string())
            table.emplace(it.key(), it.value().get<std::string>());
        else
            engine::Debug::LogError("Strings: " + relative + ": \"" + it.key() + "\" is not a text; skipped");
    }
    return table;
}

struct State {
    std::string language;
    Table current;
    Table english;
    bool loaded = false;
    std::set<std::string, std::less<>> reportedMissing;
    Ostrel::CallbackList<> languageChanged;
};

State& TheState() {
    static State state;
    return state;
}

bool Known(const std::string& language) {
    const auto& all = Strings::Languages();
    return std::find(all.begin(), all.end(), language) != all.end();
}

void Load(State& state, const std::string& language) {
    state.english = LoadTable(Strings::ENGLISH);
    state.current = language == Strings::ENGLISH ? state.english : LoadTable(language);
    state.language = language;
    state.loaded = true;
}

State& Loaded() {
    State& state = TheState();
    if (!state.loaded) Load(state, Strings::LanguageFromLocale());
    return state;
}

}  // namespace

const std::vector<std::string>& Strings::Languages() {
    static const std::vector<std::string> languages = {ENGLISH, CHINESE};
    return languages;
}

std::string Strings::LanguageFromLocale() {
    // The first of these that is set and not empty names the locale, as the C library reads them.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        const std::string_view locale(value);
        return locale.substr(0, 2) == "zh" ? CHINESE : ENGLISH;
    }
    return ENGLISH;
}

const std::string& Strings::Language() { return Loaded().language; }

void Strings::SetLanguage(const std::string& language) {
    std::string chosen = language;
    if (!Known(chosen)) {
        engine::Debug::LogWarning("Strings: no texts in the language \"" + language + "\"; English is used");
        chosen = ENGLISH;
    }
    State& state = TheState();
    const bool changed = !state.loaded || state.language != chosen;
    if (!changed) return;
    Load(state, chosen);
    state.reportedMissing.clear();
    state.languageChanged.Invoke();
}

Ostrel::CallbackList<>& Strings::LanguageChanged() { return TheState().languageChanged; }

const std::string& Strings::Get(std::string_view key) {
    State& state = Loaded();
    if (auto it = state.current.find(key); it != state.current.end()) return it->second;
    if (auto it = state.english.find(key); it != state.english.end()) return it->second;
    auto [missing, first] = state.reportedMissing.emplace(key);
    if (first) engine::Debug::LogError("Strings: no text for \"" + std::string(key) + "\"; the key is shown");
    return *missing;
}

std::string Strings::Format(std::string_view key, std::initializer_list<std::string> args) {
    std::string text = Get(key);
    size_t index = 0;
    for (const std::string& arg : args) {
        const std::string mark = "{" + std::to_string(index++) + "}";
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + arg.size()))
            text.replace(at, mark.size(), arg);
    }
    return text;
}

bool Strings::Has(std::string_view key) {
    const State& state = Loaded();
    return state.english.find(key) != state.english.end();
}

std::vector<std::string> Strings::Keys(const std::string& language) {
    std::vector<std::string> keys;
    for (const auto& [key, text] : LoadTable(language)) keys.push_back(key);
    return keys;
}

}  // namespace Tierfall
