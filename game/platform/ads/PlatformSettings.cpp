/*
 * Reads the ad settings and brings them into a form the ad code can rely on. Load fills them from
 * a config asset, or resets them to defaults when that fails, and passes them to Check either way.
 * Check empties each id of the wrong form and has Clamp correct the local network's numbers.
 * Checking settings a second time changes nothing more, so they may pass through it repeatedly.
 */
#include "game/platform/ads/PlatformSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "game/data/ConfigAsset.h"

namespace Tierfall {

bool IsDigitId(const std::string& id, size_t digits) {
    // Compared with '0' and '9' directly, so the locale plays no part.
    return id.size() == digits && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Returns true when nothing had to change. A NaN or an infinity takes the fallback, not the
// nearest bound: a rewardSeconds of 500 becomes 120, an infinite one 15.
bool LocalAdNetworkConfig::Clamp() {
    const LocalAdNetworkConfig before = *this;
    auto clamp = [](float& v, float lo, float hi, float fallback) { v = std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; };
    clamp(fillRate, 0.0f, 1.0f, 1.0f);
    clamp(splashRenderFailRate, 0.0f, 1.0f, 0.0f);
    clamp(latencyMin, 0.0f, 60.0f, 0.3f);
    // latencyMin has to be settled first, as it is the lower bound here: 2.0 and 1.2 become 2.0
    // and 2.0.
    clamp(latencyMax, latencyMin, 60.0f, latencyMin);
    clamp(initLatency, 0.0f, 60.0f, 0.2f);
    clamp(splashSeconds, 0.5f, 30.0f, 3.0f);
    clamp(rewardSeconds, 0.5f, 120.0f, 15.0f);
    clamp(fullScreenSeconds, 0.5f, 120.0f, 5.0f);
    initFailures = std::max(initFailures, 0);
    bannerSlideMs = std::max(bannerSlideMs, 500);
    const auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    return same(fillRate, before.fillRate) && same(splashRenderFailRate, before.splashRenderFailRate) &&
           same(latencyMin, before.latencyMin) && same(latencyMax, before.latencyMax) &&
           same(initLatency, before.initLatency) && same(splashSeconds, before.splashSeconds) &&
           same(rewardSeconds, before.rewardSeconds) && same(fullScreenSeconds, before.fullScreenSeconds) &&
           initFailures == before.initFailures && bannerSlideMs == before.bannerSlideMs;
}

bool PlatformSettings::Load(const std::string& relative) {
    const bool loaded = LoadConfigAsset(relative, *this);
    if (!loaded) {
        // Whatever a broken file left half-read must not switch an ad kind on.
        *this = PlatformSettings{};
        engine::Debug::LogError("PlatformManager: no platform settings; every ad kind stays off");
    }
    Check();
    return loaded;
}

void PlatformSettings::Check() {
    // The ids are settings of the deployment: say which one is wrong, never what it holds.
    auto check = [](std::string& id, const char* name, size_t digits) {
        if (IsDigitId(id, digits)) return;
        const std::string what = id.empty() ? " is not set" : " is not " + std::to_string(digits) + " decimal digits";
        engine::Debug::LogError(std::string("PlatformManager: ") + name + what + "; that ad kind stays off");
        // Empty is the mark that PlatformManager's load methods test before they request an ad.
        id.clear();
    };
    check(AD_APPID, "AD_APPID", APPID_DIGITS);
    check(AD_SPLASH, "AD_SPLASH", PLACEMENT_DIGITS);
    check(AD_REWARD_VIDEO, "AD_REWARD_VIDEO", PLACEMENT_DIGITS);
    check(AD_INTERSTITIAL, "AD_INTERSTITIAL", PLACEMENT_DIGITS);
    check(AD_BANNER, "AD_BANNER", PLACEMENT_DIGITS);
    if (!network.Clamp()) engine::Debug::LogError("PlatformManager: local ad network values out of range were brought into range");
}

}  // namespace Tierfall
