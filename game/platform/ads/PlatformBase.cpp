/*
 * Answers ad requests without an SDK: an interstitial at once, a rewarded video by queueing its
 * completion with a due time that Update compares with the clock it is given. A queued completion
 * leaves the queue before it is called, so it runs once, with true from Update or false from
 * CancelPending.
 */
#include "game/platform/ads/PlatformBase.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Tierfall {

void PlatformBase::ShowInterstitial(Completion onComplete) {
    if (onComplete) onComplete(true);
}

void PlatformBase::ShowRewardedVideo(Completion onComplete) { DelaySecondCall(std::move(onComplete), REWARDED_VIDEO_DELAY_MS); }

void PlatformBase::DelaySecondCall(Completion onComplete, int daily) {
    if (!onComplete) return;
    // A negative delay counts as 0; 200 ms asked for at 10.0 s falls due at 10.2 s.
    const double wait = std::max(daily, 0) / 1000.0;
    _pending.push_back({engine::Time::RealtimeSinceStartup() + wait, std::move(onComplete)});
}

void PlatformBase::Update(double now) {
    if (_pending.empty()) return;
    // Answers may ask for more waits; take the due ones out first.
    _due.clear();
    for (size_t i = 0; i < _pending.size();) {
        if (_pending[i].due <= now + 1e-9) {
            _due.push_back(std::move(_pending[i]));
            _pending.erase(_pending.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    for (Pending& p : _due) p.onComplete(true);
    _due.clear();
}

void PlatformBase::CancelPending() {
    if (_pending.empty()) return;
    // Swapped out first, so a wait that a completion asks for stays queued.
    std::vector<Pending> cut;
    cut.swap(_pending);
    engine::Debug::LogError("PlatformBase: " + std::to_string(cut.size()) +
                            " ad answer(s) cut short before their delay ended; answered false");
    for (Pending& p : cut) p.onComplete(false);
}

}  // namespace Tierfall
