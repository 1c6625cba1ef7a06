/*
 * Fills the score labels and turns two buttons into two events for the owner: going on without a
 * revive, or a revive earned by a finished video. Awake binds the taps; Init has to run before
 * each showing, because it attaches the video's answer and clears the pending flag that blocks
 * declining.
 */
#include "game/screens/FailureScreen.h"

#include <string>

#include "game/data/Strings.h"

namespace Tierfall {

void FailureScreen::Awake() {
    UiScreen::Awake();
    engine::ObjRef<FailureScreen> self(this);
    if (UiPackage::UiButton* button = _noThanksButton.Get()) button->Init([self] {
            if (FailureScreen* screen = self.Get()) screen->OnContinueButton();
        }, true);
    // A second tap while a video plays would ask for a second video and a second answer.
    if (UiPackage::RvButton* rv = _rvButton.Get()) rv->Init([self] {
            if (FailureScreen* screen = self.Get()) {
                screen->_videoPending = true;
                if (UiPackage::RvButton* button = screen->_rvButton.Get()) button->SetInteractable(false);
            }
        }, true);
}

void FailureScreen::Init(int score, int bestScore) {
    if (engine::Text* label = _scoreLbl.Get()) label->SetText(Strings::Number(score));
    if (engine::Text* label = _bestScoreLbl.Get()) label->SetText(Strings::Number(bestScore));
    if (UiPackage::RvButton* rv = _rvButton.Get()) {
        // Drops the handler of the previous Init first; otherwise a second match would leave two
        // handlers and one video would raise its event twice.
        rv->OnRVCompleted.Remove(_rvHandlerId);
        engine::ObjRef<FailureScreen> self(this);
        _rvHandlerId = rv->OnRVCompleted.Add([self](bool completed) {
            if (FailureScreen* screen = self.Get()) screen->OnRewardedVideoCompleted(completed);
        });
        rv->SetInteractable(true);
    }
    _videoPending = false;
}

void FailureScreen::OnShow() {
    if (UiPackage::RvButton* rv = _rvButton.Get()) rv->SetEnabled(true);
}

void FailureScreen::OnContinueButton() {
    // Declining while the video is still playing would end the board twice.
    if (_videoPending) return;
    OnContinueButtonEvent.Invoke();
}

void FailureScreen::OnRewardedVideoCompleted(bool completed) {
    // Cleared for either answer and before any event, so listeners find the screen no longer
    // waiting for a video.
    _videoPending = false;
    if (completed) {
        OnRewardedVideoCompletedEvent.Invoke();
    } else {
        OnContinueButtonEvent.Invoke();
    }
}

}  // namespace Tierfall
