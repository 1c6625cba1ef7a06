/*
 * Loads the display's settings from their asset and then corrects values that the fades, counts
 * and flying icons could not work with.
 */
#include "game/hud/HudConfig.h"

#include <algorithm>

#include "game/data/ConfigAsset.h"

namespace Tierfall {

bool HudConfig::Load(const std::string& relative) {
    // The checks below run whether or not loading succeeded, and a corrected value does not change
    // the result returned.
    const bool loaded = LoadConfigAsset(relative, *this);
    // Durations divide the fades and counts; a zero or negative one would never finish or divide by zero.
    auto positive = [&](float& value, float fallback, const char* name) {
        // Written so that a value that is not a number also fails the test and is replaced.
        if (value > 0.0f) return;
        engine::Debug::LogWarning(relative + ": " + name + " must be above 0; " + std::to_string(fallback) +
                                  " is used");
        value = fallback;
    };
    positive(fadeInDuration, 0.3f, "fadeInDuration");
    positive(fadeOutDuration, 0.3f, "fadeOutDuration");
    positive(coinsAnimationTime, 2.5f, "coinsAnimationTime");
    positive(comboShowTime, 1.0f, "comboShowTime");
    positive(iconInitialMovementTime, 0.3f, "iconInitialMovementTime");
    positive(iconFlyTime, 0.7f, "iconFlyTime");
    positive(scoreFontSize, MAX_SCORE_FONT_SIZE, "scoreFontSize");
    // Runs after the check for positive values, so 0 and 120 both end up as 88.
    if (scoreFontSize > MAX_SCORE_FONT_SIZE) {
        engine::Debug::LogWarning(relative + ": scoreFontSize above " + std::to_string(MAX_SCORE_FONT_SIZE) +
                                  " does not fit the score's line; " + std::to_string(MAX_SCORE_FONT_SIZE) + " is used");
        scoreFontSize = MAX_SCORE_FONT_SIZE;
    }
    if (maxFlyingTemplatesCount < 1) {
        engine::Debug::LogWarning(relative + ": maxFlyingTemplatesCount must be at least 1; 1 is used");
        maxFlyingTemplatesCount = 1;
    }
    // Zero is allowed here, unlike for the durations; a negative delay becomes 0 without a
    // warning.
    delayBetweenResources = std::max(delayBetweenResources, 0.0f);
    return loaded;
}

}  // namespace Tierfall
