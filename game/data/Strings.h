// Every text a player sees, by key, in the player's language: one table per language in assets/strings/.
//
//   label->SetText(Strings::Get("settings.title"));
//   Strings::Format("hud.board", {std::to_string(board)});   // "Board {0}" -> "Board 3"
//   Strings::Number(12345);                                   // "12,345"
//
// A label that must follow a language switch binds itself with game/ui/LocalizedText, and game/ui/LanguageFont
// picks the interface font for the language; the units of duration texts (TimeUtils) follow the table in use.
// Log lines are not player-visible and stay in English in the code.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/base/CallbackList.h"

namespace Tierfall {

class Strings {
public:
    static constexpr const char* ENGLISH = "en";
    static constexpr const char* CHINESE = "zh-Hans";

    // The languages the game ships, in the order the settings offer them.
    static const std::vector<std::string>& Languages();
    static bool IsLanguage(std::string_view language);
    // The language after `language` in Languages(), round to the first: what the settings switch moves to.
    static std::string NextLanguage(std::string_view language);
    // The language of the system locale (LC_ALL, LC_MESSAGES, LANG: the first that is set and not empty).
    static std::string LanguageFromLocale();
    // The language of one locale name: Chinese for "zh", "zh_CN.UTF-8", "zh_TW" (the nearest we have), English
    // for anything else ("en_US.UTF-8", "C", "POSIX", "").
    static std::string LanguageOfLocale(std::string_view locale);

    // The language in use; until SetLanguage is called, the system locale's.
    static const std::string& Language();
    // Loads that language's table (an unknown language falls back to English, logged), sets the duration units
    // from it, and raises LanguageChanged when the language changed.
    static void SetLanguage(const std::string& language);
    // Raised after the language changed; texts built from the tables set themselves again.
    static Ostrel::CallbackList<>& LanguageChanged();

    // The text of `key` in the language in use; a key missing there comes from English, and a key missing
    // everywhere is shown as the key itself (logged once).
    static const std::string& Get(std::string_view key);
    // Get(key) with "{0}", "{1}" ... replaced by args.
    static std::string Format(std::string_view key, std::initializer_list<std::string> args);
    static std::string Format(std::string_view key, std::span<const std::string> args);
    // A whole number with its digits grouped in threes as the language writes them ("number.group_separator").
    static std::string Number(long long value);
    // True when the English table has the key.
    static bool Has(std::string_view key);
    // A language's table as it is on disk, key and text (for tests and tools).
    static std::vector<std::pair<std::string, std::string>> Entries(const std::string& language);
};

}  // namespace Tierfall
