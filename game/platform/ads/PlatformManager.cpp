/*
 * Routes the game's ad requests to the SDK when one is set and to the no-SDK platform otherwise.
 * Awake starts the initialisation; its success creates the loader and requests the splash,
 * rewarded video, full-screen ad and banner, while a failure is retried from Update. Loaded ads
 * come back through listener objects and are kept in members until a Show call uses them. Update
 * has to keep running, because it drives both the platform's waits and the SDK. A rewarded
 * caller's completion is held in a member and cleared before it is called, so a later event cannot
 * answer it again.
 */
#include "game/platform/ads/PlatformManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjRef.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/platform/ads/AdListeners.h"

namespace Tierfall {

namespace {
// Main thread only. A handle from an earlier engine world must not resolve in a new one.
engine::ObjRef<PlatformManager> g_instance;
// The world generation in which g_instance was set; Current() answers null as soon as the two
// differ.
int g_instanceWorld = 0;

PlatformManager* Current() {
    if (g_instanceWorld != engine::World::Generation()) return nullptr;
    return g_instance.Get();
}

const char* const NO_AD = "请先加载广告";
}  // namespace

PlatformManager* PlatformManager::instance() { return Current(); }

PlatformManager::PlatformManager() : _platform(std::make_unique<PlatformBase>()) {}

PlatformManager::~PlatformManager() = default;

void PlatformManager::Awake() {
    if (PlatformManager* other = Current(); other && other != this)
        engine::Debug::LogWarning("PlatformManager: a second facade replaces the first");
    g_instance = this;
    g_instanceWorld = engine::World::Generation();
    engine::DontDestroyOnLoad(&GetGameObject());
    // Without an SDK there is no splash to wait for, so sdkInit is set here; with one it waits for
    // the end of the splash phase.
    if (!_sdk) {
        _platform->InitPlatform();
        sdkInit = true;
        return;
    }
    _initPlatformAd();
}

void PlatformManager::Update() {
    const double now = engine::Time::RealtimeSinceStartup();
    _platform->Update(now);
    if (!_sdk) return;
    if (_initRetryAt >= 0.0 && now >= _initRetryAt) {
        // Cleared before the attempt, because a failure answered during the call sets a new time
        // that must not be overwritten.
        _initRetryAt = -1.0;
        _initPlatformAd();
    }
    _sdk->Update(now);
}

void PlatformManager::OnApplicationQuit() { AbandonPending(); }

void PlatformManager::OnDestroy() {
    AbandonPending();
    // A later facade may have taken over the registration, and destroying this one must leave that
    // in place.
    if (Current() == this) g_instance.Reset();
}

// Runs on quitting and again on destruction; the second run finds nothing left to answer. The
// platform's delayed answers and the SDK's open rewarded request are kept in different places, so
// both are ended here.
void PlatformManager::AbandonPending() {
    _platform->CancelPending();
    if (mOnVideoRewardAdComplete) {
        Completion pending = std::move(mOnVideoRewardAdComplete);
        mOnVideoRewardAdComplete = nullptr;
        pending(false);
    }
}

void PlatformManager::SetPlatform(std::unique_ptr<PlatformBase> platform) {
    if (!platform) return;
    // The old platform's waits are answered before it is destroyed, since they would vanish with
    // it. Dropping the SDK then sends the Show calls to the new platform.
    _platform->CancelPending();
    _platform = std::move(platform);
    _sdk.reset();
}

void PlatformManager::SetSdk(std::unique_ptr<AdSdk::Sdk> sdk, PlatformSettings settings) {
    // Check comes first because it empties a malformed app id, and the decision below to keep the
    // SDK depends on the checked ids.
    settings.Check();
    _ids = std::move(settings);
    _sdk = _ids.SdkOn() ? std::move(sdk) : nullptr;
    if (!_sdk) engine::Debug::LogError("PlatformManager: no app id; ads are off");
}

// ---- Start-up

void PlatformManager::_initPlatformAd() {
    PlatformInit([self = engine::ObjRef<PlatformManager>(this)](bool success) {
        PlatformManager* manager = self.Get();
        if (success || !manager) return;
        engine::Debug::LogError("PlatformManager.PlatformInit failure");
        // Each failure schedules one more attempt, with no limit on their number: a failure at
        // 10.0 s is retried by the first Update at or after 13.0 s.
        manager->_initRetryAt = engine::Time::RealtimeSinceStartup() + INIT_RETRY_SECONDS;
    });
}

void PlatformManager::PlatformInit(Completion onComplete) {
    mActivity = _sdk->CurrentActivity();
    mNativeAdManager = _sdk->GetNativeAdManager();
    mSplashAdManager = _sdk->GetSplashAdManager();
    // The SDK may answer after this component is gone, so the callback holds a handle and does
    // nothing once it no longer resolves.
    engine::ObjRef<PlatformManager> self(this);
    _sdk->Init(_ids.AD_APPID, AdSdk::PrivacyConfig{}, [self, onComplete](bool success, const std::string& message) {
        if (PlatformManager* manager = self.Get()) manager->OnSdkInitialised(success, message, onComplete);
    });
}

void PlatformManager::OnSdkInitialised(bool success, const std::string& message, const Completion& onComplete) {
    const std::string flag = success ? "true" : "false";
    if (success) engine::Debug::Log("SDK初始化成功" + flag + "SDK初始化成功信息" + message);
    else engine::Debug::LogError("SDK初始化失败" + flag + "SDK初始化失败信息" + message);
    if (!success) {
        if (onComplete) onComplete(false);
        return;
    }
    // The loader has to exist before the calls below, since each of them gives up without it. The
    // other loads do not wait for the splash to end.
    mAdNative = _sdk->CreateAdNative();
    engine::ObjRef<PlatformManager> self(this);
    showSplashAd([self] {
        if (PlatformManager* manager = self.Get()) manager->sdkInit = true;
    });
    loadVideoAds();
    loadBannerAd();
    _loadExpressFullScreenVideoAd();
    if (onComplete) onComplete(true);
}

// The part of a request that the ad kinds share. Without an activity the image size keeps the
// slot's default.
AdSdk::AdSlot PlatformManager::ScreenSlot(const std::string& codeId) const {
    AdSdk::AdSlot slot;
    slot.codeId = codeId;
    slot.supportDeepLink = true;
    if (mActivity) slot.imageAcceptedSize = {mActivity->widthPixels, mActivity->heightPixels};
    slot.orientation = AdSdk::Orientation::Vertical;
    return slot;
}

// ---- Splash

void PlatformManager::showSplashAd(std::function<void()> callback) {
    onSplashClose = std::move(callback);
    if (_ids.AD_SPLASH.empty() || !mAdNative || !mActivity) {
        // No splash to wait for: the loading screen goes on at once.
        EndSplashPhase();
        return;
    }
    AdSdk::AdSlot slot = ScreenSlot(_ids.AD_SPLASH);
    const float density = mActivity->density > 0.0f ? mActivity->density : 1.0f;
    // Pixels become density-independent units, rounded to the nearest whole: 1080 px at density
    // 2.75 is 392.7, which gives 393.
    slot.expressViewSize = {static_cast<float>(static_cast<int>(mActivity->widthPixels / density + 0.5f)),
                            static_cast<float>(static_cast<int>(mActivity->heightPixels / density + 0.5f))};
    mAdNative->LoadSplashAd(slot, std::make_shared<SplashAdListener>(this), SPLASH_TIMEOUT_MS);
}

void PlatformManager::OnSplashRendered(std::shared_ptr<AdSdk::SplashAd> ad) {
    if (!ad) return;
    mSplashAd = std::move(ad);
    // The listener is attached before the ad is shown, so no event of the showing is missed.
    mSplashAd->SetSplashInteractionListener(std::make_shared<SplashAdInteractionListener>(this));
    if (mSplashAdManager && mActivity) mSplashAdManager->ShowSplashAd(*mActivity, mSplashAd);
}

void PlatformManager::OnSplashFailed() {
    if (mSplashAd) {
        mSplashAd->Dispose();
        mSplashAd.reset();
    }
    EndSplashPhase();
}

void PlatformManager::DestorySplash() {
    engine::Debug::Log("Destory Splash  on main thread");
    if (mSplashAdManager && mActivity) mSplashAdManager->DestroySplashAdView(*mActivity);
    EndSplashPhase();
}

// The one exit from the splash phase, reached by a close, a failure or the lack of a splash; at
// start-up its callback sets sdkInit.
void PlatformManager::EndSplashPhase() {
    // Once: a close after a click, or a failure after a close, must not run it again.
    if (!onSplashClose) return;
    std::function<void()> close = std::move(onSplashClose);
    onSplashClose = nullptr;
    close();
}

// ---- Rewarded video

void PlatformManager::loadVideoAds() {
    if (mRewardVideoAd) {
        mRewardVideoAd->Dispose();
        mRewardVideoAd.reset();
    }
    if (_ids.AD_REWARD_VIDEO.empty() || !mAdNative) return;
    // Stays set until OnRewardVideoLoaded or OnRewardVideoLoadFailed clears it, which keeps
    // ShowRewardedVideo from starting a second load meanwhile.
    _rewardLoading = true;
    AdSdk::AdSlot slot = ScreenSlot(_ids.AD_REWARD_VIDEO);
    slot.userId = "yzyb475";
    slot.mediaExtra = "media_extra";
    mAdNative->LoadRewardVideoAd(slot, std::make_shared<RewardVideoAdListener>(this), callbackOnMainThread);
}

void PlatformManager::OnRewardVideoLoaded(std::shared_ptr<AdSdk::RewardVideoAd> ad) {
    _rewardLoading = false;
    if (!ad) return;
    ad->SetRewardAdInteractionListener(std::make_shared<RewardAdInteractionListener>(this), callbackOnMainThread);
    mRewardVideoAd = std::move(ad);
}

bool PlatformManager::IsRewardedVideoAvailable() const {
    if (!_sdk) return _platform->IsRewardedVideoAvailable();
    // The ad object is still held while it plays, so having one is not enough.
    return mRewardVideoAd && !_rewardOnScreen;
}

void PlatformManager::ShowRewardedVideo(Completion onComplete) {
    if (!_sdk) {
        _platform->ShowRewardedVideo(std::move(onComplete));
        return;
    }
    if (!mRewardVideoAd) {
        engine::Debug::Log(NO_AD);
        // A failed load is not retried by itself; a player asking again finds one loaded the next time.
        if (!_rewardLoading && !_rewardOnScreen) loadVideoAds();
        if (onComplete) onComplete(false);
        return;
    }
    if (_rewardOnScreen) {
        // One video at a time: a second request would take the answer meant for the first caller.
        engine::Debug::LogWarning("PlatformManager: a rewarded video is already on screen; this request answers false");
        if (onComplete) onComplete(false);
        return;
    }
    // Both members are set before the ad is shown, so an answer or a close that arrives during the
    // call finds them.
    mOnVideoRewardAdComplete = std::move(onComplete);
    _rewardOnScreen = true;
    mRewardVideoAd->ShowRewardVideoAd();
}

// The first answer wins. A reward reported during the video consumes the completion, so the false
// sent by the later close finds none; a video closed without a reward gets that false.
void PlatformManager::OnRewardVideoAnswer(bool rewarded) {
    if (!mOnVideoRewardAdComplete) return;
    Completion answer = std::move(mOnVideoRewardAdComplete);
    mOnVideoRewardAdComplete = nullptr;
    answer(rewarded);
}

void PlatformManager::OnRewardVideoClosed() {
    // A second close of the same video must not throw away the one loaded since.
    if (!_rewardOnScreen) return;
    // Answered while the on-screen flag is still set: a completion that asks for another video at
    // once is refused, instead of showing the used ad that is disposed of just below.
    OnRewardVideoAnswer(false);
    _rewardOnScreen = false;
    if (mRewardVideoAd) {
        mRewardVideoAd->Dispose();
        mRewardVideoAd.reset();
    }
    loadVideoAds();
}

// ---- Full-screen video

void PlatformManager::_loadExpressFullScreenVideoAd() {
    if (_ids.AD_INTERSTITIAL.empty() || !mAdNative) return;
    _fullScreenLoading = true;
    mAdNative->LoadFullScreenVideoAd(ScreenSlot(_ids.AD_INTERSTITIAL), std::make_shared<FullScreenVideoAdListener>(this),
                                     callbackOnMainThread);
}

void PlatformManager::OnFullScreenVideoLoaded(std::shared_ptr<AdSdk::FullScreenVideoAd> ad) {
    _fullScreenLoading = false;
    if (!ad) return;
    ad->SetFullScreenVideoAdInteractionListener(std::make_shared<FullScreenVideoAdInteractionListener>(this),
                                                callbackOnMainThread);
    // Replaces an ad that was loaded but not yet shown. One on screen is held in
    // _fullScreenOnScreen and is not touched by a new load.
    if (mFullScreenVideoAd) mFullScreenVideoAd->Dispose();
    mFullScreenVideoAd = std::move(ad);
}

void PlatformManager::ShowExpressFullScreenVideoAd() {
    if (!_sdk) {
        _platform->ShowInterstitial(nullptr);
        return;
    }
    if (!mFullScreenVideoAd) {
        engine::Debug::Log(std::string(NO_AD) + " mFullScreenVideoAd");
        // As for the rewarded video: the next showing finds one loaded.
        if (!_fullScreenLoading) _loadExpressFullScreenVideoAd();
        return;
    }
    if (_fullScreenOnScreen) _fullScreenOnScreen->Dispose();
    // The ad moves to its own member before it is shown, which leaves mFullScreenVideoAd free for
    // the next load, started while this one is still playing.
    _fullScreenOnScreen = std::move(mFullScreenVideoAd);
    mFullScreenVideoAd.reset();
    _fullScreenOnScreen->ShowFullScreenVideoAd();
    _loadExpressFullScreenVideoAd();
}

void PlatformManager::OnFullScreenVideoClosed() {
    // A repeated close finds the member empty and does nothing.
    if (!_fullScreenOnScreen) return;
    _fullScreenOnScreen->Dispose();
    _fullScreenOnScreen.reset();
}

void PlatformManager::ShowInterstitial(Completion onComplete) {
    if (!_sdk) {
        _platform->ShowInterstitial(std::move(onComplete));
        return;
    }
    // Nothing is shown under this name with an SDK; the caller still gets its answer.
    if (onComplete) onComplete(false);
}

// ---- Banner

void PlatformManager::loadBannerAd() {
    if (mBannerAd) {
        mBannerAd->Dispose();
        mBannerAd.reset();
    }
    if (_ids.AD_BANNER.empty() || !mAdNative) return;
    AdSdk::AdSlot slot = ScreenSlot(_ids.AD_BANNER);
    // 160 dpi is the density at which one unit equals one pixel, and it stands in when the
    // activity gives none. The height follows from a 320 by 50 shape: 1080 px at 480 dpi is 360
    // units wide and 56.25 high.
    const float dpi = mActivity && mActivity->densityDpi > 0.0f ? mActivity->densityDpi : 160.0f;
    const float width = static_cast<float>(mActivity ? mActivity->widthPixels : 1080) / (dpi / 160.0f);
    slot.expressViewSize = {width, width / 320.0f * 50.0f};
    slot.adCount = 1;
    mAdNative->LoadExpressBannerAd(slot, std::make_shared<ExpressAdListener>(this), callbackOnMainThread);
}

void PlatformManager::OnBannerLoaded(std::shared_ptr<AdSdk::ExpressAd> ad) {
    // A null result leaves the stored banner as it is.
    if (ad) mBannerAd = std::move(ad);
}

void PlatformManager::ShowBanner() {
    if (!_sdk) {
        _platform->ShowBanner();
        return;
    }
    if (!mBannerAd) {
        engine::Debug::Log(NO_AD);
        return;
    }
    mBannerAd->SetSlideIntervalTime(BANNER_SLIDE_MS);
    if (mNativeAdManager && mActivity)
        mNativeAdManager->ShowExpressBannerAd(*mActivity, mBannerAd, std::make_shared<ExpressAdInteractionListener>(this),
                                              std::make_shared<ExpressAdDislikeCallback>(this), callbackOnMainThread);
}

}  // namespace Tierfall
