// Checks that what interface labels show comes from the strings table of the language in use: an entry, an entry
// with whole numbers in its "{n}" marks, or a number written as the language writes it ("12,345", "+30").
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/data/Strings.h"

namespace testing_support {

inline bool IsShownNumber(std::string_view text) {
    const std::string& separator = Tierfall::Strings::Get("number.group_separator");
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    while (!text.empty()) {
        if (text[0] >= '0' && text[0] <= '9') {
            text.remove_prefix(1);
        } else if (text.substr(0, separator.size()) == separator) {
            text.remove_prefix(separator.size());
        } else {
            return false;
        }
    }
    return true;
}

// The entry's literal parts in order, with a number in the place of each mark.
inline bool MatchesEntry(const std::string& text, const std::string& entry) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < entry.size(); ++i) {
        const size_t close = entry[i] == '{' ? entry.find('}', i) : std::string::npos;
        if (close != std::string::npos && close > i + 1 &&
            entry.find_first_not_of("0123456789", i + 1) == close) {
            parts.emplace_back();
            i = close;
        } else {
            parts.back() += entry[i];
        }
    }
    if (parts.size() == 1) return text == entry;
    if (text.compare(0, parts.front().size(), parts.front()) != 0) return false;
    size_t at = parts.front().size();
    for (size_t p = 1; p < parts.size(); ++p) {
        const bool last = p + 1 == parts.size();
        const size_t found = last ? (text.size() >= parts[p].size() ? text.size() - parts[p].size() : std::string::npos)
                                  : text.find(parts[p], at);
        if (found == std::string::npos || found < at || text.compare(found, parts[p].size(), parts[p]) != 0)
            return false;
        if (!IsShownNumber(std::string_view(text).substr(at, found - at))) return false;
        at = found + parts[p].size();
    }
    return true;
}

using TableEntries = std::vector<std::pair<std::string, std::string>>;

inline bool FromTheTable(const std::string& text, const TableEntries& entries) {
    // An empty label (filled when its screen opens) shows nothing.
    if (text.empty() || IsShownNumber(text)) return true;
    for (const auto& [key, entry] : entries)
        if (MatchesEntry(text, entry)) return true;
    return false;
}

// "Name: text" of every label whose text is not from the table of the language in use; `count` gets the number
// of labels looked at.
inline std::vector<std::string> TextsNotFromTheTable(const engine::World& world, bool includeInactive, int& count) {
    std::vector<engine::Text*> labels;
    world.FindObjectsOfType(labels, includeInactive);
    count = static_cast<int>(labels.size());
    const TableEntries entries = Tierfall::Strings::Entries(Tierfall::Strings::Language());
    std::vector<std::string> wrong;
    for (const engine::Text* label : labels)
        if (!FromTheTable(label->GetText(), entries))
            wrong.push_back(label->GetGameObject().Name() + ": \"" + label->GetText() + "\"");
    return wrong;
}

}  // namespace testing_support
