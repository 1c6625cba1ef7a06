/*
 * Reads the screens' settings over the built-in defaults, then corrects the two timings whether or
 * not the read succeeded; a fade of 0, for example, becomes 0.3.
 */
#include "game/screens/ScreensConfig.h"

#include <algorithm>

#include "game/data/ConfigAsset.h"

namespace Tierfall {

bool ScreensConfig::Load(const std::string& relative) {
    const bool loaded = LoadConfigAsset(relative, *this);
    if (levelUpWaitTime < 0.0f) {
        engine::Debug::LogWarning(relative + ": levelUpWaitTime cannot be negative; 0 is used");
        levelUpWaitTime = 0.0f;
    }
    if (fadeDuration <= 0.0f) {
        engine::Debug::LogWarning(relative + ": fadeDuration must be above 0; 0.3 is used");
        fadeDuration = 0.3f;
    }
    return loaded;
}

}  // namespace Tierfall
