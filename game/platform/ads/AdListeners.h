// The receivers of the ad SDK's callbacks, one class per callback set. Each holds the facade it answers to and
// does nothing once the facade is gone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjRef.h"
#include "game/platform/ads/AdSdk.h"

namespace Tierfall {

// Declared only, so that this header does not pull in the facade's; the inline constructors below
// need no more than a pointer to it.
class PlatformManager;

// One load answers with OnSplashLoadFail alone, or with OnSplashLoadSuccess followed by one of the
// two render callbacks. LocalAdNetwork sends that pair from a single queued event.
class SplashAdListener final : public AdSdk::ISplashAdListener {
public:
    explicit SplashAdListener(PlatformManager* manager) : mPlatformManager(manager) {}
    void OnSplashLoadFail(int code, const std::string& message) override;
    void OnSplashLoadSuccess() override;
    void OnSplashRenderSuccess(std::shared_ptr<AdSdk::SplashAd> ad) override;
    void OnSplashRenderFail(std::shared_ptr<AdSdk::SplashAd> ad, int code, const std::string& message) override;

private:
    // The SDK shares ownership of the listener, which can therefore outlive the facade; hence a
    // reference that can be found empty instead of a plain pointer.
    engine::ObjRef<PlatformManager> mPlatformManager;
};

// LocalAdNetwork sends OnAdWillShow and OnSplashAdShow together, on a delivery after the splash
// has gone up. The view is already gone when OnSplashAdClose arrives, and DestroySplashAdView
// takes it down without calling OnSplashAdClose.
class SplashAdInteractionListener final : public AdSdk::ISplashAdInteractionListener {
public:
    explicit SplashAdInteractionListener(PlatformManager* manager) : mPlatformManager(manager) {}
    void OnSplashAdClick(int clickType) override;
    void OnSplashAdShow() override;
    void OnAdWillShow() override;
    void OnSplashAdClose(int closeType) override;
    // Ends the splash phase.
    void DestorySplash();

private:
    engine::ObjRef<PlatformManager> mPlatformManager;
};

// A filled load in LocalAdNetwork calls OnRewardVideoAdLoad and then both OnRewardVideoCached
// overloads in a row, so one ad is announced three times.
class RewardVideoAdListener final : public AdSdk::IRewardVideoAdListener {
public:
    explicit RewardVideoAdListener(PlatformManager* manager) : mPlatformManager(manager) {}
    void OnError(int code, const std::string& message) override;
    void OnRewardVideoAdLoad(std::shared_ptr<AdSdk::RewardVideoAd> ad) override;
    void OnExpressRewardVideoAdLoad(std::shared_ptr<AdSdk::RewardVideoAd>) override {}
    void OnRewardVideoCached() override;
    void OnRewardVideoCached(std::shared_ptr<AdSdk::RewardVideoAd> ad) override;

private:
    engine::ObjRef<PlatformManager> mPlatformManager;
};

// Watched to the end, an ad sends OnVideoComplete, OnRewardVerify and OnRewardArrived while still
// on screen, and OnAdClose once it is closed. Closed early, it sends OnVideoSkip and then
// OnAdClose, with no reward call.
class RewardAdInteractionListener final : public AdSdk::IRewardAdInteractionListener {
public:
    explicit RewardAdInteractionListener(PlatformManager* manager) : mPlatformManager(manager) {}
    void OnAdShow() override;
    void OnAdVideoBarClick() override;
    void OnAdClose() override;
    void OnVideoSkip() override;
    void OnVideoComplete() override;
    void OnVideoError() override;
    void OnRewardVerify(bool rewardVerify, int rewardAmount, const std::string& rewardName, int errorCode,
                        const std::string& errorMessage) override;
    void OnRewardArrived(bool isRewardValid, int rewardType) override;

private:
    engine::ObjRef<PlatformManager> mPlatformManager;
};

// Both cached callbacks are left empty, so a loaded ad reaches the facade through
// OnFullScreenVideoAdLoad alone.
class FullScreenVideoAdListener final : public AdSdk::IFullScreenVideoAdListener {
public:
    explicit FullScreenVideoAdListener(PlatformManager* manager) : mPlatformManager(manager) {}
    void OnError(int code, const std::string& message) override;
    void OnFullScreenVideoAdLoad(std::shared_ptr<AdSdk::FullScreenVideoAd> ad) override;
    void OnFullScreenVideoCached() override {}
    void OnFullScreenVideoCached(std::shared_ptr<AdSdk::FullScreenVideoAd>) override {}
    void OnExpressFullScreenVideoAdLoad(std::shared_ptr<AdSdk::FullScreenVideoAd>) override {}

private:
    engine::ObjRef<PlatformManager> mPlatformManager;
};

// OnAdClose ends either course: after OnVideoComplete when the countdown ran out, after
// OnSkippedVideo when the ad was closed before that.
class FullScreenVideoAdInteractionListener final : public AdSdk::IFullScreenVideoAdInteractionListener {
public:
    explicit FullScreenVideoAdInteractionListener(PlatformManager* manager) : mPlatformManager(manager) {}
    void OnAdShow() override;
    void OnAdVideoBarClick() override;
    void OnAdClose() override;
    void OnVideoComplete() override;
    void OnSkippedVideo() override;
    void OnVideoError() override;

private:
    engine::ObjRef<PlatformManager> mPlatformManager;
};

// A filled load in LocalAdNetwork hands over at least one ad, even when the slot asks for none.
class ExpressAdListener final : public AdSdk::IExpressAdListener {
public:
    explicit ExpressAdListener(PlatformManager* manager) : mPlatformManager(manager) {}
    void OnError(int code, const std::string& message) override;
    void OnExpressAdLoad(std::vector<std::shared_ptr<AdSdk::ExpressAd>> ads) override;

private:
    engine::ObjRef<PlatformManager> mPlatformManager;
};

// ShowExpressBannerAd takes such a listener, but nothing here reacts to its answers; a render
// failure ends here too.
class ExpressAdInteractionListener final : public AdSdk::IExpressAdInteractionListener {
public:
    explicit ExpressAdInteractionListener(PlatformManager* manager) : mPlatformManager(manager) {}
    void OnAdRenderSuccess(float, float) override {}
    void OnAdRenderFail(int, const std::string&) override {}
    void OnAdShow() override {}
    void OnAdClicked() override {}
    void OnAdClose() override {}
    void OnAdRemove() override {}

private:
    engine::ObjRef<PlatformManager> mPlatformManager;
};

// LocalAdNetwork ignores this argument of ShowExpressBannerAd, so its banners never call it.
class ExpressAdDislikeCallback final : public AdSdk::IDislikeInteractionCallback {
public:
    explicit ExpressAdDislikeCallback(PlatformManager* manager) : mPlatformManager(manager) {}
    void OnSelected(int, const std::string&, bool) override {}
    void OnCancel() override {}
    void OnShow() override {}

private:
    engine::ObjRef<PlatformManager> mPlatformManager;
};

}  // namespace Tierfall
