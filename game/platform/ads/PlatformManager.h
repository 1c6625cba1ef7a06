// The game's one door to advertising: shows the banner, a full-screen ad and rewarded videos with a yes/no
// answer. It lives from start-up to the end of the process. With an ad SDK set (SetSdk, before creation) it
// initialises it, shows a splash at start and keeps one rewarded video, one full-screen ad and one banner loaded;
// without one the no-SDK PlatformBase answers.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/platform/ads/AdSdk.h"
#include "game/platform/ads/AdSdkBootstrap.h"
#include "game/platform/ads/PlatformBase.h"
#include "game/platform/ads/PlatformSettings.h"

namespace Tierfall {

class PlatformManager : public engine::Component {
public:
    using Completion = PlatformBase::Completion;
    static constexpr double INIT_RETRY_SECONDS = 3.0;
    static constexpr int SPLASH_TIMEOUT_MS = 3000;
    static constexpr int BANNER_SLIDE_MS = 5000;
    static constexpr bool callbackOnMainThread = true;

    // The one facade, or null before start-up and after shutdown.
    static PlatformManager* instance();

    // True once the start-up splash phase has ended; without an SDK there is no splash, so at creation.
    bool sdkInit = false;

    PlatformManager();
    ~PlatformManager() override;
    PlatformManager(const PlatformManager&) = delete;
    PlatformManager& operator=(const PlatformManager&) = delete;

    // Registers as the instance, survives scene loads and initialises the platform (or the SDK).
    void Awake() override;
    // Advances the platform's waits, the SDK's callbacks and the retry of a failed initialisation.
    void Update() override;
    // Waits still open answer false, so that no caller is left waiting.
    void OnDestroy() override;
    // Quitting abandons an ad on show: its completion runs then, while the game can still count and save it.
    void OnApplicationQuit() override;

    void ShowBanner();
    void ShowExpressFullScreenVideoAd();
    // onComplete(true) when the reward was earned, false otherwise; always called exactly once.
    void ShowRewardedVideo(Completion onComplete);
    void ShowInterstitial(Completion onComplete);
    void loadNativeIntersititialAd() {}
    // Whether a rewarded video could be shown now.
    bool IsRewardedVideoAvailable() const;

    // Replaces the platform (before creation, or tests); drops an SDK set before.
    void SetPlatform(std::unique_ptr<PlatformBase> platform);
    PlatformBase& Platform() { return *_platform; }
    // Runs the SDK with these ids instead of the no-SDK platform (before creation). The ids are checked; an ad
    // kind whose id is empty stays off, and without an app id the SDK is not started at all.
    void SetSdk(std::unique_ptr<AdSdk::Sdk> sdk, PlatformSettings settings);
    AdSdk::Sdk* Sdk() { return _sdk.get(); }
    const PlatformSettings& Ids() const { return _ids; }

    // Called by the SDK's listeners (AdListeners.h), on the main thread.
    void OnSplashRendered(std::shared_ptr<AdSdk::SplashAd> ad);
    void OnSplashFailed();
    void DestorySplash();
    void OnRewardVideoLoaded(std::shared_ptr<AdSdk::RewardVideoAd> ad);
    void OnRewardVideoLoadFailed() { _rewardLoading = false; }
    void OnRewardVideoAnswer(bool rewarded);
    void OnRewardVideoClosed();
    void OnFullScreenVideoLoaded(std::shared_ptr<AdSdk::FullScreenVideoAd> ad);
    void OnFullScreenVideoLoadFailed() { _fullScreenLoading = false; }
    void OnFullScreenVideoClosed();
    void OnBannerLoaded(std::shared_ptr<AdSdk::ExpressAd> ad);

private:
    void AbandonPending();
    void _initPlatformAd();
    void PlatformInit(Completion onComplete);
    void OnSdkInitialised(bool success, const std::string& message, const Completion& onComplete);
    void showSplashAd(std::function<void()> callback);
    void EndSplashPhase();
    void loadVideoAds();
    void _loadExpressFullScreenVideoAd();
    void loadBannerAd();
    AdSdk::AdSlot ScreenSlot(const std::string& codeId) const;

    std::unique_ptr<PlatformBase> _platform;
    std::unique_ptr<AdSdk::Sdk> _sdk;
    PlatformSettings _ids;

    std::unique_ptr<AdSdk::AdNative> mAdNative;
    std::shared_ptr<AdSdk::FullScreenVideoAd> mFullScreenVideoAd;
    Completion mOnVideoRewardAdComplete;
    std::shared_ptr<AdSdk::RewardVideoAd> mRewardVideoAd;
    std::shared_ptr<AdSdk::ExpressAd> mBannerAd;
    std::function<void()> onSplashClose;
    std::shared_ptr<AdSdk::SplashAd> mSplashAd;
    std::shared_ptr<AdSdk::Activity> mActivity;
    AdSdk::NativeAdManager* mNativeAdManager = nullptr;
    AdSdk::SplashAdManager* mSplashAdManager = nullptr;

    std::shared_ptr<AdSdk::FullScreenVideoAd> _fullScreenOnScreen;  // shown, disposed when it closes
    bool _rewardOnScreen = false;
    bool _rewardLoading = false;      // a rewarded load is on its way
    bool _fullScreenLoading = false;  // a full-screen load is on its way
    double _initRetryAt = -1.0;  // real time of the next initialisation attempt; -1: none due
};

}  // namespace Tierfall
