// The calls the game makes to an advertising SDK and the callbacks it gets back. The facade (PlatformManager) is
// written against these; LocalAdNetwork is the desktop network behind them, and tests script them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace Tierfall::AdSdk {

// What the SDK may read about the device; the game passes it once, at initialisation.
struct PrivacyConfig {
    bool canUseWifiState = false;
    bool canUseLocation = false;
    bool canReadAppList = false;
    bool canUsePhoneState = false;
    bool canWriteExternal = false;
    bool canUseAndroidId = true;
    double latitude = 19.9;
    double longitude = 116.4;
    std::string macAddress;
    std::string imei;
    std::string oaid;
};

// The screen an ad is placed on (the phone SDK's activity): its size in pixels and density.
struct Activity {
    int widthPixels = 1080;
    int heightPixels = 1920;
    float density = 3.0f;       // pixels per density-independent unit
    float densityDpi = 480.0f;  // dots per inch
};

enum class Orientation { Vertical, Horizontal };

// One request: which placement, at which sizes, for whom.
struct AdSlot {
    std::string codeId;                // the placement id
    glm::vec2 expressViewSize{0.0f};   // accepted express size, density-independent units
    glm::ivec2 imageAcceptedSize{0};   // accepted image size, pixels
    bool supportDeepLink = false;
    int adCount = 1;
    Orientation orientation = Orientation::Vertical;
    std::string userId;
    std::string mediaExtra;
};

// Ad objects a load hands back. Each is shown at most once; Dispose lets it go.
class SplashAd;
class RewardVideoAd;
class FullScreenVideoAd;
class ExpressAd;

// Splash loading: load failed, loaded, rendered (ready to show), render failed.
class ISplashAdListener {
public:
    virtual ~ISplashAdListener() = default;
    virtual void OnSplashLoadFail(int code, const std::string& message) = 0;
    virtual void OnSplashLoadSuccess() = 0;
    virtual void OnSplashRenderSuccess(std::shared_ptr<SplashAd> ad) = 0;
    virtual void OnSplashRenderFail(std::shared_ptr<SplashAd> ad, int code, const std::string& message) = 0;
};

// Click kinds of a splash; the skip button's is its own.
inline constexpr int SPLASH_CLICK_LANDING = 1;
inline constexpr int SPLASH_CLICK_DOWNLOAD = 2;
inline constexpr int SPLASH_CLICK_SKIP = 4;
// Close kinds of a splash.
inline constexpr int SPLASH_CLOSE_COUNTDOWN = 1;
inline constexpr int SPLASH_CLOSE_SKIP = 2;

class ISplashAdInteractionListener {
public:
    virtual ~ISplashAdInteractionListener() = default;
    virtual void OnSplashAdClick(int clickType) = 0;
    virtual void OnSplashAdShow() = 0;
    virtual void OnAdWillShow() = 0;
    virtual void OnSplashAdClose(int closeType) = 0;
};

class IRewardVideoAdListener {
public:
    virtual ~IRewardVideoAdListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnRewardVideoAdLoad(std::shared_ptr<RewardVideoAd> ad) = 0;
    virtual void OnExpressRewardVideoAdLoad(std::shared_ptr<RewardVideoAd> ad) = 0;
    virtual void OnRewardVideoCached() = 0;
    virtual void OnRewardVideoCached(std::shared_ptr<RewardVideoAd> ad) = 0;
};

class IRewardAdInteractionListener {
public:
    virtual ~IRewardAdInteractionListener() = default;
    virtual void OnAdShow() = 0;
    virtual void OnAdVideoBarClick() = 0;
    virtual void OnAdClose() = 0;
    virtual void OnVideoSkip() = 0;
    virtual void OnVideoComplete() = 0;
    virtual void OnVideoError() = 0;
    virtual void OnRewardVerify(bool rewardVerify, int rewardAmount, const std::string& rewardName, int errorCode,
                                const std::string& errorMessage) = 0;
    virtual void OnRewardArrived(bool isRewardValid, int rewardType) = 0;
};

class IFullScreenVideoAdListener {
public:
    virtual ~IFullScreenVideoAdListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnFullScreenVideoAdLoad(std::shared_ptr<FullScreenVideoAd> ad) = 0;
    virtual void OnFullScreenVideoCached() = 0;
    virtual void OnFullScreenVideoCached(std::shared_ptr<FullScreenVideoAd> ad) = 0;
    virtual void OnExpressFullScreenVideoAdLoad(std::shared_ptr<FullScreenVideoAd> ad) = 0;
};

class IFullScreenVideoAdInteractionListener {
public:
    virtual ~IFullScreenVideoAdInteractionListener() = default;
    virtual void OnAdShow() = 0;
    virtual void OnAdVideoBarClick() = 0;
    virtual void OnAdClose() = 0;
    virtual void OnVideoComplete() = 0;
    virtual void OnSkippedVideo() = 0;
    virtual void OnVideoError() = 0;
};

class IExpressAdListener {
public:
    virtual ~IExpressAdListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnExpressAdLoad(std::vector<std::shared_ptr<ExpressAd>> ads) = 0;
};

class IExpressAdInteractionListener {
public:
    virtual ~IExpressAdInteractionListener() = default;
    virtual void OnAdRenderSuccess(float width, float height) = 0;
    virtual void OnAdRenderFail(int code, const std::string& message) = 0;
    virtual void OnAdShow() = 0;
    virtual void OnAdClicked() = 0;
    virtual void OnAdClose() = 0;
    virtual void OnAdRemove() = 0;
};

class IDislikeInteractionCallback {
public:
    virtual ~IDislikeInteractionCallback() = default;
    virtual void OnSelected(int position, const std::string& value, bool enforce) = 0;
    virtual void OnCancel() = 0;
    virtual void OnShow() = 0;
};

class SplashAd {
public:
    virtual ~SplashAd() = default;
    virtual void SetSplashInteractionListener(std::shared_ptr<ISplashAdInteractionListener> listener) = 0;
    virtual void Dispose() = 0;
};

class RewardVideoAd {
public:
    virtual ~RewardVideoAd() = default;
    virtual void SetRewardAdInteractionListener(std::shared_ptr<IRewardAdInteractionListener> listener,
                                                bool callbackOnMainThread) = 0;
    virtual void ShowRewardVideoAd() = 0;
    virtual void Dispose() = 0;
};

class FullScreenVideoAd {
public:
    virtual ~FullScreenVideoAd() = default;
    virtual void SetFullScreenVideoAdInteractionListener(std::shared_ptr<IFullScreenVideoAdInteractionListener> listener,
                                                         bool callbackOnMainThread) = 0;
    virtual void ShowFullScreenVideoAd() = 0;
    virtual void Dispose() = 0;
};

class ExpressAd {
public:
    virtual ~ExpressAd() = default;
    virtual void SetSlideIntervalTime(int milliseconds) = 0;
    virtual void Dispose() = 0;
};

// Loads ads; made by the SDK after it has initialised.
class AdNative {
public:
    virtual ~AdNative() = default;
    virtual void LoadSplashAd(const AdSlot& slot, std::shared_ptr<ISplashAdListener> listener, int timeoutMs) = 0;
    virtual void LoadRewardVideoAd(const AdSlot& slot, std::shared_ptr<IRewardVideoAdListener> listener,
                                   bool callbackOnMainThread) = 0;
    virtual void LoadFullScreenVideoAd(const AdSlot& slot, std::shared_ptr<IFullScreenVideoAdListener> listener,
                                       bool callbackOnMainThread) = 0;
    virtual void LoadExpressBannerAd(const AdSlot& slot, std::shared_ptr<IExpressAdListener> listener,
                                     bool callbackOnMainThread) = 0;
};

// Places express banners on the screen.
class NativeAdManager {
public:
    virtual ~NativeAdManager() = default;
    virtual void ShowExpressBannerAd(const Activity& activity, std::shared_ptr<ExpressAd> ad,
                                     std::shared_ptr<IExpressAdInteractionListener> listener,
                                     std::shared_ptr<IDislikeInteractionCallback> dislike, bool callbackOnMainThread) = 0;
};

// Puts the splash view on the screen and takes it away.
class SplashAdManager {
public:
    virtual ~SplashAdManager() = default;
    virtual void ShowSplashAd(const Activity& activity, std::shared_ptr<SplashAd> ad) = 0;
    virtual void DestroySplashAdView(const Activity& activity) = 0;
};

// The SDK itself.
class Sdk {
public:
    using InitializeCallBack = std::function<void(bool success, const std::string& message)>;

    virtual ~Sdk() = default;
    // Calls back once, on the main thread, when initialisation has finished.
    virtual void Init(const std::string& appId, const PrivacyConfig& privacy, InitializeCallBack callback) = 0;
    virtual std::unique_ptr<AdNative> CreateAdNative() = 0;
    // Null when the screen is not available yet.
    virtual std::shared_ptr<Activity> CurrentActivity() = 0;
    virtual NativeAdManager* GetNativeAdManager() = 0;
    virtual SplashAdManager* GetSplashAdManager() = 0;
    // Delivers the callbacks due by `now` (seconds of the game's real-time clock); called once per frame.
    virtual void Update(double now) = 0;
};

}  // namespace Tierfall::AdSdk
