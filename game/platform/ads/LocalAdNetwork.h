// The desktop ad network: serves house ads through the ad SDK's calls as a real network would. Loads answer after
// a latency and may find no fill; callbacks are delivered from Update (the main thread) in the order a phone SDK
// sends them; ads are drawn by AdViews over the game. Its clock is the game's real-time clock and its random
// numbers its own seeded stream, so a headless run stays reproducible and the game's own draws are untouched.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/platform/ads/AdSdk.h"
#include "game/platform/ads/AdViews.h"
#include "game/platform/ads/LocalAdNetworkConfig.h"

namespace Tierfall {

class LocalAdNetwork final : public AdSdk::Sdk, public AdSdk::NativeAdManager, public AdSdk::SplashAdManager {
public:
    // Error codes as the network answers them.
    static constexpr int ERROR_NO_FILL = 20001;
    static constexpr int ERROR_BAD_PLACEMENT = 40006;
    static constexpr int ERROR_TIMEOUT = 40013;
    static constexpr int ERROR_RENDER = 40021;
    static constexpr int ERROR_INIT = 40000;

    // `views` gives the screens (null: nothing is drawn, the ads still run).
    LocalAdNetwork(LocalAdNetworkConfig config, HouseAds ads, uint64_t seed, std::function<AdViews*()> views);
    ~LocalAdNetwork() override;

    // AdSdk::Sdk
    void Init(const std::string& appId, const AdSdk::PrivacyConfig& privacy, InitializeCallBack callback) override;
    std::unique_ptr<AdSdk::AdNative> CreateAdNative() override;
    std::shared_ptr<AdSdk::Activity> CurrentActivity() override;
    AdSdk::NativeAdManager* GetNativeAdManager() override { return this; }
    AdSdk::SplashAdManager* GetSplashAdManager() override { return this; }
    void Update(double now) override;

    // AdSdk::NativeAdManager
    void ShowExpressBannerAd(const AdSdk::Activity& activity, std::shared_ptr<AdSdk::ExpressAd> ad,
                             std::shared_ptr<AdSdk::IExpressAdInteractionListener> listener,
                             std::shared_ptr<AdSdk::IDislikeInteractionCallback> dislike, bool callbackOnMainThread) override;
    // AdSdk::SplashAdManager
    void ShowSplashAd(const AdSdk::Activity& activity, std::shared_ptr<AdSdk::SplashAd> ad) override;
    void DestroySplashAdView(const AdSdk::Activity& activity) override;

    // What is on screen, and the player's taps on it (the screens call these; so do autoplay and tests).
    std::optional<AdViews::Kind> Showing() const;
    // Whether the shown ad's countdown has run out (a rewarded video has paid).
    bool ShowingCountdownDone() const;
    // The close button (the skip button of a splash).
    void CloseShowing();
    // A tap on the ad itself.
    void ClickShowing();
    bool BannerShown() const;

    const LocalAdNetworkConfig& Config() const;
    // What the last initialisation was given.
    const AdSdk::PrivacyConfig& Privacy() const;
    int InitAttempts() const;
    // Ads put over the whole window so far (splash, full-screen and rewarded).
    int AdsShown() const;

    // The state the ads and the loader share with the network; they hold it weakly and do nothing once it is gone.
    struct Core;

private:
    std::shared_ptr<Core> _core;
};

}  // namespace Tierfall
