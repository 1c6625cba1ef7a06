// The platform section of the configuration (assets/config/platform.json): the ad SDK's app id, the four
// placement ids and how the local ad network behaves. Checked at load: a malformed id is logged (never its value)
// and leaves its ad kind off.
#pragma once

#include <string>

#include "game/platform/ads/LocalAdNetworkConfig.h"

namespace Tierfall {

struct PlatformSettings {
    static constexpr const char* ASSET_PATH = "config/platform.json";
    static constexpr size_t APPID_DIGITS = 7;
    static constexpr size_t PLACEMENT_DIGITS = 9;

    // Empty: that kind is off (no value, or a value that failed the check).
    std::string AD_APPID;
    std::string AD_SPLASH;
    std::string AD_REWARD_VIDEO;
    std::string AD_INTERSTITIAL;
    std::string AD_BANNER;
    LocalAdNetworkConfig network;

    // Reads the asset; a missing or broken one leaves every kind off (logged).
    bool Load(const std::string& relative = ASSET_PATH);
    // Empties every id that is not made of the expected number of decimal digits, logging each.
    void Check();

    bool SdkOn() const { return !AD_APPID.empty(); }

    template <class V>
    void Fields(V& v) {
        v("AD_APPID", AD_APPID);
        v("AD_SPLASH", AD_SPLASH);
        v("AD_REWARD_VIDEO", AD_REWARD_VIDEO);
        v("AD_INTERSTITIAL", AD_INTERSTITIAL);
        v("AD_BANNER", AD_BANNER);
        v("network", network);
    }
};

// Whether `id` is exactly `digits` decimal digits.
bool IsDigitId(const std::string& id, size_t digits);

}  // namespace Tierfall
