// The boosters as the designers set them (assets/config/boosters.json): one entry per button of the row, in
// the row's order, and the timing of the auto-merge booster's rays and pulls. Built-in defaults when the asset
// is missing or broken.
#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "game/base/Currency.h"

namespace Tierfall {

// One booster kind offered on the row.
struct BoosterEntryData {
    int32_t _boosterId = static_cast<int32_t>(CurrencyType::Booster1);  // the wallet currency that counts it
    bool _enabled = true;
    int32_t _levelActivation = 0;  // player level from which the button shows
    glm::vec4 _color{0.45f, 0.85f, 1.0f, 1.0f};          // the booster ball's glow and the button's icon
    glm::vec4 _particleColor{0.75f, 0.95f, 1.0f, 1.0f};  // its rays, sparks and aiming line

    template <class V>
    void Fields(V& v) {
        v("_boosterId", _boosterId);
        v("_enabled", _enabled);
        v("_levelActivation", _levelActivation);
        v("_color", _color);
        v("_particleColor", _particleColor);
    }
};

// The auto-merge booster's timing, in seconds (speed in units per second).
struct AutoMergeTimingData {
    float _rayFirstTime = 0.1f;
    float _rayBetweenTime = 0.1f;
    float _rayGrowTime = 0.5f;
    float _rayWaitTime = 0.5f;
    float _rayDecreaseTime = 0.5f;
    float _mergeBetweenTime = 0.3f;
    float _mergeSpeed = 20.0f;

    template <class V>
    void Fields(V& v) {
        v("_rayFirstTime", _rayFirstTime);
        v("_rayBetweenTime", _rayBetweenTime);
        v("_rayGrowTime", _rayGrowTime);
        v("_rayWaitTime", _rayWaitTime);
        v("_rayDecreaseTime", _rayDecreaseTime);
        v("_mergeBetweenTime", _mergeBetweenTime);
        v("_mergeSpeed", _mergeSpeed);
    }
};

struct BoostersConfigData {
    static constexpr const char* ASSET_PATH = "config/boosters.json";

    std::vector<BoosterEntryData> _datas;
    AutoMergeTimingData _autoMerge;

    // One auto-merge booster of the first kind, from the start.
    BoostersConfigData();

    // Reads the asset over the defaults; false (logged) when it cannot be used. Entries of an unknown kind and
    // bad timings are logged and dropped or replaced by their defaults.
    bool Load(const std::string& relative = ASSET_PATH);

    template <class V>
    void Fields(V& v) {
        v("_datas", _datas);
        v("_autoMerge", _autoMerge);
    }
};

}  // namespace Tierfall
