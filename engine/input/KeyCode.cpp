/*
 * Turns key codes into names and back through a table built from the same macro list as the enum,
 * so a code is its own index into the table.
 */
#include "engine/input/KeyCode.h"

namespace engine {

namespace {
constexpr std::string_view kNames[] = {
#define TIERFALL_KEY_NAME(name) #name,
    TIERFALL_KEY_CODES(TIERFALL_KEY_NAME)
#undef TIERFALL_KEY_NAME
};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(KeyCode::Count));
}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    const int i = static_cast<int>(key);
    if (i < 0 || i >= static_cast<int>(KeyCode::Count)) return "None";
    return kNames[i];
}

// The match is exact and case-sensitive: "space" gives None.
KeyCode KeyCodeFromName(std::string_view name) {
    for (int i = 0; i < static_cast<int>(KeyCode::Count); ++i)
        if (kNames[i] == name) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

}  // namespace engine
