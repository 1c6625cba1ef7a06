// The HUD's tuning and look as the designers set them (assets/config/ui_hud.json); built-in defaults when
// the asset is missing or broken.
#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace Tierfall {

struct HudConfig {
    // The score's line in its HUD slot holds no larger font: a bigger one would spill over the best score.
    static constexpr float MAX_SCORE_FONT_SIZE = 88.0f;

    static constexpr const char* ASSET_PATH = "config/ui_hud.json";

    float fadeInDuration = 0.3f;
    float fadeOutDuration = 0.3f;
    float coinsAnimationTime = 2.5f;
    float comboShowTime = 1.0f;

    // Flying reward icons.
    int maxFlyingTemplatesCount = 10;
    float delayBetweenResources = 0.06f;
    glm::vec2 iconMinMaxScale{0.8f, 1.1f};
    glm::vec2 iconMinMaxInitialDistance{60.0f, 180.0f};
    float iconInitialMovementTime = 0.3f;
    float iconFlyTime = 0.7f;
    float iconMaxOffsetDeviation = 220.0f;

    // Look.
    glm::vec4 pillColor{0.22f, 0.16f, 0.42f, 0.78f};
    glm::vec4 coinColor{1.0f, 0.80f, 0.20f, 1.0f};
    glm::vec4 textColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 outlineColor{0.18f, 0.10f, 0.36f, 1.0f};
    glm::vec4 bestScoreColor{1.0f, 0.86f, 0.36f, 1.0f};
    glm::vec4 levelBadgeColor{0.52f, 0.36f, 0.86f, 1.0f};
    glm::vec4 barTrackColor{0.16f, 0.12f, 0.32f, 0.85f};
    glm::vec4 barFillColor{0.36f, 0.86f, 0.48f, 1.0f};
    glm::vec4 comboColor{1.0f, 0.62f, 0.16f, 1.0f};
    float scoreFontSize = 88.0f;  // at most MAX_SCORE_FONT_SIZE

    // Reads the asset over the defaults; false (logged) when it cannot be used.
    bool Load(const std::string& relative = ASSET_PATH);

    template <class V>
    void Fields(V& v) {
        v("fadeInDuration", fadeInDuration);
        v("fadeOutDuration", fadeOutDuration);
        v("coinsAnimationTime", coinsAnimationTime);
        v("comboShowTime", comboShowTime);
        v("maxFlyingTemplatesCount", maxFlyingTemplatesCount);
        v("delayBetweenResources", delayBetweenResources);
        v("iconMinMaxScale", iconMinMaxScale);
        v("iconMinMaxInitialDistance", iconMinMaxInitialDistance);
        v("iconInitialMovementTime", iconInitialMovementTime);
        v("iconFlyTime", iconFlyTime);
        v("iconMaxOffsetDeviation", iconMaxOffsetDeviation);
        v("pillColor", pillColor);
        v("coinColor", coinColor);
        v("textColor", textColor);
        v("outlineColor", outlineColor);
        v("bestScoreColor", bestScoreColor);
        v("levelBadgeColor", levelBadgeColor);
        v("barTrackColor", barTrackColor);
        v("barFillColor", barFillColor);
        v("comboColor", comboColor);
        v("scoreFontSize", scoreFontSize);
    }
};

}  // namespace Tierfall
