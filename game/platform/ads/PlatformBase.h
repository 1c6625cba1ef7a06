// The advertising platform with no SDK behind it: every ad is available, an interstitial answers yes at once,
// a rewarded video answers yes after 200 ms, banners do nothing. An SDK-backed platform derives from it.
#pragma once

#include <functional>
#include <vector>

namespace Tierfall {

class PlatformBase {
public:
    using Completion = std::function<void(bool)>;
    static constexpr int REWARDED_VIDEO_DELAY_MS = 200;

    virtual ~PlatformBase() = default;

    virtual void InitPlatform() {}
    virtual bool IsBannerAvailable() const { return true; }
    virtual bool IsInterstitialAvailable() const { return true; }
    virtual bool IsRewardedVideoAvailable() const { return true; }
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    virtual void ShowInterstitial(Completion onComplete);
    virtual void ShowRewardedVideo(Completion onComplete);

    // Calls onComplete(true) once `daily` milliseconds of real time have passed, without blocking: the waits
    // advance in Update. A wait cut short (CancelPending) answers false.
    void DelaySecondCall(Completion onComplete, int daily);
    // Answers the waits that are due by now (seconds of real time since start-up).
    void Update(double now);
    // Ends every wait with false: the platform is going away before they are due.
    void CancelPending();
    int PendingCount() const { return static_cast<int>(_pending.size()); }

private:
    struct Pending {
        double due = 0.0;
        Completion onComplete;
    };
    std::vector<Pending> _pending;
    std::vector<Pending> _due;  // scratch, kept to avoid allocating per frame
};

}  // namespace Tierfall
