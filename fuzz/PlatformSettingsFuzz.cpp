// The platform settings, config/platform.json: after loading, every ad id is off or well formed and the local
// network's values are in range.
#include <cmath>

#include "fuzz/ConfigAssetFuzz.h"
#include "game/platform/ads/PlatformSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Tierfall::PlatformSettings;
    fuzz::FuzzConfigAsset<PlatformSettings>(
        data, size, PlatformSettings::ASSET_PATH, [](PlatformSettings& record, const std::string& path) { (void)record.Load(path); },
        [](PlatformSettings& s) {
            // An empty id means off and passes at once; any other must satisfy IsDigitId for the
            // given digit count.
            auto off_or = [](const std::string& id, size_t digits) { return id.empty() || Tierfall::IsDigitId(id, digits); };
            FUZZ_CHECK(off_or(s.AD_APPID, PlatformSettings::APPID_DIGITS), "a malformed app id was kept");
            // The list holds pointers, so the four strings are not copied.
            for (const std::string* id : {&s.AD_SPLASH, &s.AD_REWARD_VIDEO, &s.AD_INTERSTITIAL, &s.AD_BANNER})
                FUZZ_CHECK(off_or(*id, PlatformSettings::PLACEMENT_DIGITS), "a malformed placement id was kept");
            const Tierfall::LocalAdNetworkConfig& n = s.network;
            FUZZ_CHECK(n.fillRate >= 0.0f && n.fillRate <= 1.0f, "fill rate out of range");
            // Only latencyMax needs the isfinite test, as latencyMin cannot exceed it: 0.5 with
            // 2.0 passes, 2.0 with 0.5 fails.
            FUZZ_CHECK(n.latencyMin >= 0.0f && n.latencyMax >= n.latencyMin && std::isfinite(n.latencyMax),
                       "latencies out of order");
            // Zero is refused as well, so each kind of ad has a duration above zero.
            FUZZ_CHECK(n.rewardSeconds > 0.0f && n.fullScreenSeconds > 0.0f && n.splashSeconds > 0.0f,
                       "an ad that never ends");
            // Zero initFailures is valid, but bannerSlideMs must be at least 1.
            FUZZ_CHECK(n.initFailures >= 0 && n.bannerSlideMs > 0, "negative counts");
        });
    return 0;
}
