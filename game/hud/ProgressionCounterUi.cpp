/*
 * Writes the level pair and animates the bar between them. Both level setters share the same text
 * update, but only the progression one calls the listener, so restoring a level does not announce
 * a level-up.
 */
#include "game/hud/ProgressionCounterUi.h"

#include <algorithm>
#include <string>

namespace Tierfall {

void ProgressionCounterUi::Init(std::function<void()> levelUpListener) { _levelUpListener = std::move(levelUpListener); }

void ProgressionCounterUi::SetTexts(int level) {
    if (engine::Text* current = _currentLevel.Get()) current->SetText(std::to_string(level));
    if (engine::Text* next = _nextLevel.Get()) next->SetText(std::to_string(level + 1));
}

void ProgressionCounterUi::SetInitialLevel(int level) { SetTexts(level); }

void ProgressionCounterUi::SetProgressionLevel(int level) {
    SetTexts(level);
    // Called after the texts are set, so the listener finds the new level already on display.
    if (_levelUpListener) _levelUpListener();
}

void ProgressionCounterUi::SetFillAmount(float amount) {
    engine::Slider* bar = _toNextLevelBar.Get();
    if (!bar) return;
    // NaN from a broken save must not reach the bar.
    const float target = amount == amount ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
    // Stopped first, so two tweens never write to the bar at once. The new one starts from the
    // bar's current value, read through the getter.
    _fillTween.Kill();
    engine::ObjRef<engine::Slider> ref(bar);
    _fillTween = engine::Tween::Float([ref] { return ref ? ref->Value() : 0.0f; },
                                      [ref](float v) {
                                          if (engine::Slider* s = ref.Get()) s->SetValueWithoutNotify(v);
                                      },
                                      target, FILL_TIME, bar);
}

float ProgressionCounterUi::BarValue() const {
    const engine::Slider* bar = _toNextLevelBar.Get();
    return bar ? bar->Value() : 0.0f;
}

}  // namespace Tierfall
