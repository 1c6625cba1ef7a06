// The menu screens' timings and colours as the designers set them (assets/config/ui_screens.json); built-in
// defaults when the asset is missing or broken. Their texts are in the strings tables (assets/strings/).
#pragma once

#include <string>

#include <glm/vec4.hpp>

namespace Tierfall {

struct ScreensConfig {
    static constexpr const char* ASSET_PATH = "config/ui_screens.json";

    float levelUpWaitTime = 1.0f;
    float fadeDuration = 0.3f;

    glm::vec4 panelColor{0.99f, 0.96f, 0.92f, 1.0f};
    glm::vec4 headerColor{0.52f, 0.36f, 0.86f, 1.0f};
    glm::vec4 inkColor{0.30f, 0.22f, 0.45f, 1.0f};
    glm::vec4 goldColor{1.0f, 0.80f, 0.22f, 1.0f};
    glm::vec4 greenColor{0.28f, 0.78f, 0.42f, 1.0f};
    glm::vec4 redColor{0.96f, 0.42f, 0.38f, 1.0f};
    glm::vec4 blueColor{0.30f, 0.62f, 0.98f, 1.0f};
    glm::vec4 dimColor{0.10f, 0.06f, 0.22f, 0.55f};

    // Reads the asset over the defaults; false (logged) when it cannot be used.
    bool Load(const std::string& relative = ASSET_PATH);

    template <class V>
    void Fields(V& v) {
        v("levelUpWaitTime", levelUpWaitTime);
        v("fadeDuration", fadeDuration);
        v("panelColor", panelColor);
        v("headerColor", headerColor);
        v("inkColor", inkColor);
        v("goldColor", goldColor);
        v("greenColor", greenColor);
        v("redColor", redColor);
        v("blueColor", blueColor);
        v("dimColor", dimColor);
    }
};

}  // namespace Tierfall
