/*
 * Writes the combo number to its label and runs a two-state timer that fires the animator's
 * triggers. ShowComboCounter restarts the timer, and Update counts it down and hides the number at
 * zero. The caption follows language changes between OnEnable and OnDisable.
 */
#include "game/hud/ComboCounterUi.h"

#include <string>

#include "engine/core/Time.h"
#include "game/data/Strings.h"

namespace Tierfall {

void ComboCounterUi::OnEnable() {
    auto caption = [self = engine::ObjRef<ComboCounterUi>(this)] {
        if (ComboCounterUi* combo = self.Get())
            if (engine::Text* label = combo->_captionLbl.Get()) label->SetText(Strings::Get(CAPTION_KEY));
    };
    // Run once now, as the listener is not called until the language next changes.
    caption();
    _languageListener = Strings::LanguageChanged().Add(caption);
}

void ComboCounterUi::OnDisable() {
    Strings::LanguageChanged().Remove(_languageListener);
    _languageListener = 0;
}

void ComboCounterUi::ShowComboCounter(int index, const glm::vec3& /*levelPos*/) {
    if (engine::Text* label = _counterLbl.Get()) label->SetText(std::to_string(index));
    _currentShowTime = _showTime;
    SetState(ComboState::SHOW);
}

void ComboCounterUi::SetState(ComboState state) {
    if (engine::Animator* animator = _animator.Get()) {
        if (state == ComboState::HIDE) {
            animator->SetTrigger(ANIM_EVENT_HIDE);
        } else {
            // The trigger depends on the previous state, so _comboState is assigned last; a combo
            // arriving while one shows gets the update trigger.
            animator->SetTrigger(_comboState == ComboState::HIDE ? ANIM_EVENT_SHOW : ANIM_EVENT_UPDATE_NUMBER);
        }
    }
    _comboState = state;
}

void ComboCounterUi::Update() {
    if (_comboState != ComboState::SHOW) return;
    _currentShowTime -= engine::Time::DeltaTime();
    if (_currentShowTime <= 0.0f) {
        _currentShowTime = _showTime;
        SetState(ComboState::HIDE);
    }
}

}  // namespace Tierfall
