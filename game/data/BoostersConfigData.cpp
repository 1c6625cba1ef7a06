/*
 * Reads the booster settings over built-in defaults, then drops entries of unknown kinds and
 * replaces unusable timings one by one. The checks run whether or not the asset could be read.
 */
#include "game/data/BoostersConfigData.h"

#include <algorithm>

#include "game/data/ConfigAsset.h"

namespace Tierfall {

// Without an asset this single default entry is what gives the row its one button.
BoostersConfigData::BoostersConfigData() { _datas.emplace_back(); }

bool BoostersConfigData::Load(const std::string& relative) {
    // The result tells only whether the asset was read; corrections made below do not turn it into
    // false.
    const bool loaded = LoadConfigAsset(relative, *this);
    // Only the two booster currencies count boosters; coins (0) stand for "no booster".
    const auto unknown = [&](const BoosterEntryData& entry) {
        const bool bad = entry._boosterId != static_cast<int32_t>(CurrencyType::Booster1) &&
                         entry._boosterId != static_cast<int32_t>(CurrencyType::Booster2);
        if (bad)
            engine::Debug::LogWarning(relative + ": booster id " + std::to_string(entry._boosterId) +
                                      " is not a booster currency; its button is left out");
        return bad;
    };
    // When no id in the asset is known the list ends up empty; the default entry does not come
    // back.
    _datas.erase(std::remove_if(_datas.begin(), _datas.end(), unknown), _datas.end());
    const AutoMergeTimingData defaults;
    auto atLeastZero = [&](float& value, float fallback, const char* name) {
        // Zero is allowed and means no delay. A NaN fails this comparison too and so takes the
        // fallback.
        if (value >= 0.0f) return;
        engine::Debug::LogWarning(relative + ": " + name + " must not be negative; " + std::to_string(fallback) +
                                  " is used");
        value = fallback;
    };
    AutoMergeTimingData& t = _autoMerge;
    atLeastZero(t._rayFirstTime, defaults._rayFirstTime, "_rayFirstTime");
    atLeastZero(t._rayBetweenTime, defaults._rayBetweenTime, "_rayBetweenTime");
    atLeastZero(t._rayGrowTime, defaults._rayGrowTime, "_rayGrowTime");
    atLeastZero(t._rayWaitTime, defaults._rayWaitTime, "_rayWaitTime");
    atLeastZero(t._rayDecreaseTime, defaults._rayDecreaseTime, "_rayDecreaseTime");
    atLeastZero(t._mergeBetweenTime, defaults._mergeBetweenTime, "_mergeBetweenTime");
    // The pull divides by the speed.
    if (!(t._mergeSpeed > 0.0f)) {
        // The negated test above also catches a NaN, which a plain "<= 0" would let through.
        engine::Debug::LogWarning(relative + ": _mergeSpeed must be above 0; " + std::to_string(defaults._mergeSpeed) +
                                  " is used");
        t._mergeSpeed = defaults._mergeSpeed;
    }
    return loaded;
}

}  // namespace Tierfall
