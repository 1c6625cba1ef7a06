// Every text a player sees, by key, in the player's language: one table per language in assets/strings/.
//
//   label->SetText(Strings::Get("settings.title"));
//   Strings::Format("hud.board", {std::to_string(board)});   // "Board {0}" -> "Board 3"
//
// Log lines are not player-visible and stay in English in the code.
#pragma once

#include <initializer_list>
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
    // The language of the system locale (LC_ALL, LC_MESSAGES, LANG): Chinese for "zh*", English otherwise.
    static std::string LanguageFromLocale();

    // The language in use; until SetLanguage is called, the system locale's.
    static const std::string& Language();
    // Loads that language's table (an unknown language falls back to English, logged) and raises
    // LanguageChanged when the language changed.
    static void SetLanguage(const std::string& language);
    // Raised after the language changed; texts built from the tables set themselves again.
    static Ostrel::CallbackList<>& LanguageChanged();

    // The text of `key` in the language in use; a key missing there comes from English, and a key missing
    // everywhere is shown as the key itself (logged once).
    static const std::string& Get(std::string_view key);
    // Get(key) with "{0}", "{1}" ... replaced by args.
    static std::string Format(std::string_view key, std::initializer_list<std::string> args);
    // True when the English table has the key.
    static bool Has(std::string_view key);
    // Every key of a language's table, sorted (for tests and tools).
    static std::vector<std::string> Keys(const std::string& language);
};

}  // namespace Tierfall
