// The failure screen: this match's score and the best score, a revive for watching a rewarded video, and a
// decline button. A video closed before its end counts as declining.
#pragma once

#include <functional>

#include "engine/core/ObjRef.h"
#include "engine/ui/Text.h"
#include "game/screens/StateEvent.h"
#include "game/ui/RvButton.h"
#include "game/ui/UiButton.h"
#include "game/ui/UiScreen.h"

namespace Tierfall {

class FailureScreen : public UiPackage::UiScreen {
public:
    // Set in the scene (before creation).
    engine::ObjRef<engine::Text> _scoreLbl;
    engine::ObjRef<engine::Text> _bestScoreLbl;
    engine::ObjRef<UiPackage::RvButton> _rvButton;      // may be empty: no revive offer
    engine::ObjRef<UiPackage::UiButton> _noThanksButton;  // bound to OnContinueButton

    void Awake() override;

    void Init(int score, int bestScore);
    void OnContinueButton();
    int AddOnContinueButtonEvent(std::function<void()> callback) { return OnContinueButtonEvent.Add(std::move(callback)); }
    bool RemoveOnContinueButtonEvent(int id) { return OnContinueButtonEvent.Remove(id); }
    int AddOnRewardedVideoCompletedEvent(std::function<void()> callback) {
        return OnRewardedVideoCompletedEvent.Add(std::move(callback));
    }
    bool RemoveOnRewardedVideoCompletedEvent(int id) { return OnRewardedVideoCompletedEvent.Remove(id); }

protected:
    void OnShow() override;

private:
    void OnRewardedVideoCompleted(bool completed);

    StateEvent OnContinueButtonEvent;
    StateEvent OnRewardedVideoCompletedEvent;
    int _rvHandlerId = 0;
    bool _videoPending = false;
};

}  // namespace Tierfall
