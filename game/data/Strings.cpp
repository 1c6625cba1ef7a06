/*
 * Looks up player-visible texts in tables held by one shared State, which is loaded on first use
 * or by SetLanguage. Get searches the table in use, then the English one, and falls back to the
 * key itself; Format and Number build on it. Load swaps the tables and refreshes the duration
 * units, and SetLanguage then raises the change callbacks. References returned by Get last only
 * until the next load, so text that must outlive a language switch has to be copied.
 */
#include "game/data/Strings.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "engine/core/Log.h"
#include "engine/io/Assets.h"
#include "engine/io/Json.h"
#include "game/base/TimeUtils.h"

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

// The tables and the set use std::less<> so that a string_view key can be looked up without
// building a string. The English table is kept beside the current one as the fallback.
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

// The duration units follow the table in use.
void ApplyDurationUnits() {
    TimeUtils::DayLocalized = Strings::Get("time.day");
    TimeUtils::DaysLocalized = Strings::Get("time.days");
    TimeUtils::HourLocalized = Strings::Get("time.hour");
    TimeUtils::MinLocalized = Strings::Get("time.minute");
    TimeUtils::SecLocalized = Strings::Get("time.second");
}

void Load(State& state, const std::string& language) {
    state.english = LoadTable(Strings::ENGLISH);
    // English is read once and copied; another language needs its own file read.
    state.current = language == Strings::ENGLISH ? state.english : LoadTable(language);
    state.language = language;
    // Must be set before ApplyDurationUnits: that calls Get, which goes through Loaded and would
    // start Load again without end.
    state.loaded = true;
    // A new language may lack other keys, so each missing one is logged afresh. Clearing also ends
    // the references Get handed out for missing keys.
    state.reportedMissing.clear();
    ApplyDurationUnits();
}

// The first text asked for triggers the load in the system locale's language, without raising
// LanguageChanged.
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

bool Strings::IsLanguage(std::string_view language) {
    const auto& all = Languages();
    return std::find(all.begin(), all.end(), language) != all.end();
}

std::string Strings::NextLanguage(std::string_view language) {
    const auto& all = Languages();
    auto it = std::find(all.begin(), all.end(), language);
    // The end test comes first because an iterator at the end must not be advanced. "en" gives
    // "zh-Hans", while "zh-Hans" and an unknown language both give "en".
    if (it == all.end() || ++it == all.end()) return all.front();
    return *it;
}

std::string Strings::LanguageOfLocale(std::string_view locale) {
    // "zh", or "zh" followed by the territory, codeset or modifier: zh_CN.UTF-8, zh_TW, zh.GBK, zh@pinyin.
    const bool chinese = locale.substr(0, 2) == "zh" &&
                         (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@' ||
                          locale[2] == '-');
    return chinese ? CHINESE : ENGLISH;
}

std::string Strings::LanguageFromLocale() {
    // The first of these that is set and not empty names the locale, as the C library reads them.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first non-empty value settles it, even when it leads to English: LC_ALL=C wins over
        // LANG=zh_CN.UTF-8. An empty LC_ALL is passed over.
        if (value && *value) return LanguageOfLocale(value);
    }
    return ENGLISH;
}

const std::string& Strings::Language() { return Loaded().language; }

void Strings::SetLanguage(const std::string& language) {
    // A copy, so the argument may be the string that Language() returns, which Load overwrites.
    std::string chosen = language;
    if (!IsLanguage(chosen)) {
        engine::Debug::LogWarning("Strings: no texts in the language \"" + language + "\"; English is used");
        chosen = ENGLISH;
    }
    State& state = TheState();
    // Before anything is loaded this does not return, so a first call loads and raises the
    // callbacks even for the locale's own language.
    if (state.loaded && state.language == chosen) return;
    engine::Debug::Log("Strings: interface language " + chosen);
    Load(state, chosen);
    // Raised last, so that listeners already read the new tables and duration units.
    state.languageChanged.Invoke();
}

Ostrel::CallbackList<>& Strings::LanguageChanged() { return TheState().languageChanged; }

const std::string& Strings::Get(std::string_view key) {
    State& state = Loaded();
    if (auto it = state.current.find(key); it != state.current.end()) return it->second;
    if (auto it = state.english.find(key); it != state.english.end()) return it->second;
    // The set both limits the log to one line per key and owns the string returned, so the result
    // does not depend on the caller's key staying alive.
    auto [missing, first] = state.reportedMissing.emplace(key);
    if (first) engine::Debug::LogError("Strings: no text for \"" + std::string(key) + "\"; the key is shown");
    return *missing;
}

std::string Strings::Format(std::string_view key, std::initializer_list<std::string> args) {
    return Format(key, std::span<const std::string>(args.begin(), args.size()));
}

std::string Strings::Format(std::string_view key, std::span<const std::string> args) {
    // One pass over the text: an argument's own "{n}" is never read as a mark.
    const std::string& pattern = Get(key);
    std::string text;
    text.reserve(pattern.size());
    size_t at = 0;
    while (at < pattern.size()) {
        const size_t open = pattern.find('{', at);
        const size_t close = open == std::string::npos ? std::string::npos : pattern.find('}', open);
        // An opening brace that is never closed ends the scan; the rest of the text is copied
        // after the loop.
        if (close == std::string::npos) break;
        const std::string_view inner = std::string_view(pattern).substr(open + 1, close - open - 1);
        size_t index = 0;
        // At most three characters count as a mark, which keeps an accepted index at 999 or below.
        // For "Board {0}" with "3", open is 6, close is 8 and inner is "0", which gives "Board 3".
        bool number = !inner.empty() && inner.size() <= 3;
        for (char c : inner) {
            number = number && c >= '0' && c <= '9';
            index = index * 10 + static_cast<size_t>(c - '0');
        }
        text.append(pattern, at, open - at);
        if (number && index < args.size()) {
            text += args[index];
        } else {
            text.append(pattern, open, close - open + 1);  // not a mark, or no argument for it: kept as written
        }
        at = close + 1;
    }
    if (at < pattern.size()) text.append(pattern, at, std::string::npos);
    return text;
}

std::string Strings::Number(long long value) {
    // Digits of the magnitude, as unsigned so that the smallest value has one too.
    const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                   : static_cast<unsigned long long>(value);
    const std::string digits = std::to_string(magnitude);
    const std::string& separator = Get("number.group_separator");
    std::string text = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever the digits still to come are a multiple of three: 1234567
        // gets one before the 2 (six left) and one before the 5 (three left). The i > 0 test keeps
        // 123 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += separator;
        text += digits[i];
    }
    return text;
}

bool Strings::Has(std::string_view key) {
    const State& state = Loaded();
    // Only the English table counts, so a key found only in the current language gives false.
    return state.english.find(key) != state.english.end();
}

std::vector<std::pair<std::string, std::string>> Strings::Entries(const std::string& language) {
    // Reads the file afresh and leaves the tables in use alone; the pairs come out sorted by key.
    const Table table = LoadTable(language);
    return {table.begin(), table.end()};
}

}  // namespace Tierfall
