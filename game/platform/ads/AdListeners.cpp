/*
 * Receives the ad SDK's callbacks for splash, rewarded, full-screen and banner ads, logs them, and
 * passes on to PlatformManager those that change what it must do. The listeners keep no ad
 * themselves: a loaded or rendered ad goes straight to the manager. Each one looks the manager up
 * again through mPlatformManager on every call and drops the notice when it gets null, so a
 * callback that arrives after the manager is gone ends at the log.
 */
#include "game/platform/ads/AdListeners.h"

#include "engine/core/Log.h"
#include "game/platform/ads/PlatformManager.h"

namespace Tierfall {

namespace {
void LogAd(const std::string& line) { engine::Debug::Log("Ads: " + line); }
// Spelled out because std::to_string would turn a bool into 1 or 0.
std::string AdFlag(bool value) { return value ? "true" : "false"; }
}  // namespace

// The manager gets no code or message, only the fact of the failure, so the log is the one place
// that keeps the reason.
void SplashAdListener::OnSplashLoadFail(int code, const std::string& message) {
    engine::Debug::LogError("Splash Ad code = " + std::to_string(code) + " message = " + message);
    if (PlatformManager* manager = mPlatformManager.Get()) manager->OnSplashFailed();
}

// Loading alone does not involve the manager; it gets the splash from OnSplashRenderSuccess, once
// there is something to show.
void SplashAdListener::OnSplashLoadSuccess() { LogAd("splash loaded"); }

void SplashAdListener::OnSplashRenderSuccess(std::shared_ptr<AdSdk::SplashAd> ad) {
    // The ad is moved only when there is a manager to take it; otherwise this reference is
    // released on return.
    if (PlatformManager* manager = mPlatformManager.Get()) manager->OnSplashRendered(std::move(ad));
}

void SplashAdListener::OnSplashRenderFail(std::shared_ptr<AdSdk::SplashAd> ad, int code, const std::string& message) {
    engine::Debug::LogError("Splash Ad render code = " + std::to_string(code) + " message = " + message);
    // OnSplashFailed takes no ad, so the manager cannot dispose of this one; it is done here,
    // before the manager moves on. The SDK may pass null.
    if (ad) ad->Dispose();
    if (PlatformManager* manager = mPlatformManager.Get()) manager->OnSplashFailed();
}

void SplashAdInteractionListener::OnSplashAdClick(int clickType) {
    LogAd("splash clicked, kind " + std::to_string(clickType));
    // A skip click is only logged, and the splash is then removed through OnSplashAdClose. Other
    // clicks remove it at once, so a close reported afterwards asks the manager a second time.
    if (clickType != AdSdk::SPLASH_CLICK_SKIP) DestorySplash();
}

void SplashAdInteractionListener::OnSplashAdShow() { LogAd("splash shown"); }
void SplashAdInteractionListener::OnAdWillShow() { LogAd("splash about to show"); }

void SplashAdInteractionListener::OnSplashAdClose(int closeType) {
    LogAd("splash closed, kind " + std::to_string(closeType));
    DestorySplash();
}

// Shared by the click and close callbacks, so both ways of ending a splash reach the same manager
// call.
void SplashAdInteractionListener::DestorySplash() {
    if (PlatformManager* manager = mPlatformManager.Get()) manager->DestorySplash();
}

void RewardVideoAdListener::OnError(int code, const std::string& message) {
    engine::Debug::LogError("Reward Video Ad code = " + std::to_string(code) + " message = " + message);
    if (PlatformManager* manager = mPlatformManager.Get()) manager->OnRewardVideoLoadFailed();
}

void RewardVideoAdListener::OnRewardVideoAdLoad(std::shared_ptr<AdSdk::RewardVideoAd> ad) {
    LogAd("rewarded video loaded");
    // Handed over on load, without waiting for the cached callbacks below, which are only logged.
    if (PlatformManager* manager = mPlatformManager.Get()) manager->OnRewardVideoLoaded(std::move(ad));
}

void RewardVideoAdListener::OnRewardVideoCached() { LogAd("rewarded video cached"); }
void RewardVideoAdListener::OnRewardVideoCached(std::shared_ptr<AdSdk::RewardVideoAd>) { LogAd("rewarded video cached"); }

void RewardAdInteractionListener::OnAdShow() { LogAd("rewarded video shown"); }
void RewardAdInteractionListener::OnAdVideoBarClick() { LogAd("rewarded video bar clicked"); }

// Tells the manager that the video is gone, but carries no answer about the reward; the answer
// comes through OnRewardVideoAnswer from the other callbacks.
void RewardAdInteractionListener::OnAdClose() {
    LogAd("rewarded video closed");
    if (PlatformManager* manager = mPlatformManager.Get()) manager->OnRewardVideoClosed();
}

// Skipping answers false at once, ahead of any close, so the manager need not work out the outcome
// from the close itself.
void RewardAdInteractionListener::OnVideoSkip() {
    LogAd("rewarded video skipped");
    if (PlatformManager* manager = mPlatformManager.Get()) manager->OnRewardVideoAnswer(false);
}

// Playing to the end gives the manager no answer; this callback is only logged.
void RewardAdInteractionListener::OnVideoComplete() { LogAd("rewarded video complete"); }

void RewardAdInteractionListener::OnVideoError() {
    engine::Debug::LogError("Reward Video Ad error while playing");
    // A playback failure gives the same answer as a skip, so the manager sees one kind of refusal
    // and only the log tells them apart.
    if (PlatformManager* manager = mPlatformManager.Get()) manager->OnRewardVideoAnswer(false);
}

void RewardAdInteractionListener::OnRewardVerify(bool rewardVerify, int rewardAmount, const std::string& rewardName,
                                                 int errorCode, const std::string& errorMessage) {
    LogAd("reward verified " + AdFlag(rewardVerify) + " amount " + std::to_string(rewardAmount) + " " + rewardName +
          " code " + std::to_string(errorCode) + " " + errorMessage);
    if (PlatformManager* manager = mPlatformManager.Get()) manager->OnRewardVideoAnswer(true);
}

void RewardAdInteractionListener::OnRewardArrived(bool isRewardValid, int rewardType) {
    LogAd("reward arrived " + AdFlag(isRewardValid) + " type " + std::to_string(rewardType));
    if (PlatformManager* manager = mPlatformManager.Get()) manager->OnRewardVideoAnswer(true);
}

void FullScreenVideoAdListener::OnError(int code, const std::string& message) {
    engine::Debug::LogError("FullScreen Video Ad code = " + std::to_string(code) + " message = " + message);
    if (PlatformManager* manager = mPlatformManager.Get()) manager->OnFullScreenVideoLoadFailed();
}

void FullScreenVideoAdListener::OnFullScreenVideoAdLoad(std::shared_ptr<AdSdk::FullScreenVideoAd> ad) {
    LogAd("full-screen video loaded");
    if (PlatformManager* manager = mPlatformManager.Get()) manager->OnFullScreenVideoLoaded(std::move(ad));
}

void FullScreenVideoAdInteractionListener::OnAdShow() { LogAd("full-screen video shown"); }
void FullScreenVideoAdInteractionListener::OnAdVideoBarClick() { LogAd("full-screen video bar clicked"); }

// The only callback of a showing full-screen video that reaches the manager. Skip, completion and
// playback errors are logged, and none of them sends an answer as the rewarded video does.
void FullScreenVideoAdInteractionListener::OnAdClose() {
    LogAd("full-screen video closed");
    if (PlatformManager* manager = mPlatformManager.Get()) manager->OnFullScreenVideoClosed();
}

void FullScreenVideoAdInteractionListener::OnVideoComplete() { LogAd("full-screen video complete"); }
void FullScreenVideoAdInteractionListener::OnSkippedVideo() { LogAd("full-screen video skipped"); }
void FullScreenVideoAdInteractionListener::OnVideoError() { LogAd("full-screen video error"); }

// A banner failure stops at the log; unlike the other ad kinds, the manager is not told.
void ExpressAdListener::OnError(int code, const std::string& message) {
    engine::Debug::LogError("Banner Ad code = " + std::to_string(code) + " message = " + message);
}

void ExpressAdListener::OnExpressAdLoad(std::vector<std::shared_ptr<AdSdk::ExpressAd>> ads) {
    // Calling front on an empty vector is undefined, so an empty answer ends here without a
    // notice.
    if (ads.empty()) return;
    // Only the first banner is used; the references to the others are released with the vector.
    if (PlatformManager* manager = mPlatformManager.Get()) manager->OnBannerLoaded(ads.front());
}

}  // namespace Tierfall
