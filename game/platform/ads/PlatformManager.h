// The game's one door to advertising: shows the banner, a full-screen ad and rewarded videos with a yes/no
// answer. It lives from start-up to the end of the process; the platform behind it does the work (the no-SDK
// PlatformBase unless another is set).
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "game/platform/ads/PlatformBase.h"

namespace Tierfall {

class PlatformManager : public engine::Component {
public:
    using Completion = PlatformBase::Completion;

    // The one facade, or null before start-up and after shutdown.
    static PlatformManager* instance();

    // True once the start-up splash phase has ended; without an SDK there is no splash, so at creation.
    bool sdkInit = false;

    PlatformManager();
    ~PlatformManager() override;
    PlatformManager(const PlatformManager&) = delete;
    PlatformManager& operator=(const PlatformManager&) = delete;

    // Registers as the instance, survives scene loads and initialises the platform.
    void Awake() override;
    // Advances the platform's waits.
    void Update() override;
    // Waits still open answer false, so that no caller is left waiting.
    void OnDestroy() override;

    void ShowBanner();
    void ShowExpressFullScreenVideoAd();
    // onComplete(true) when the reward was earned, false otherwise; always called exactly once.
    void ShowRewardedVideo(Completion onComplete);
    void ShowInterstitial(Completion onComplete);
    void loadNativeIntersititialAd() {}

    // Replaces the platform (before creation, or tests).
    void SetPlatform(std::unique_ptr<PlatformBase> platform);
    PlatformBase& Platform() { return *_platform; }

private:
    std::unique_ptr<PlatformBase> _platform;
};

}  // namespace Tierfall
