/*
 * Keeps a wall-clock end date and refreshes a label from a looping Timer until that date has
 * passed. The timer follows the physics steps and only decides when to look; Tick compares the
 * system clock with the end date, so a slow or paused game delays the end event without
 * lengthening the wait. Set the end date before StartCountdown, which, with saving on, stores it
 * and a waiting flag for Initialize to read back.
 */
#include "game/frame/UICountdown.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "game/frame/ServiceLocator.h"
#include "game/frame/TimeSystem.h"

namespace TovPackages::TimerUtils {

using engine::PlayerPrefs;
using Tierfall::TimeUtils;

// Starts at the present moment, so IsCountdownRunning is false until a later end date is set.
UICountdown::UICountdown() : _endDate(TimeUtils::Now()) {}

// A copy takes the settings and the idle text; it makes its own timer.
UICountdown::UICountdown(const UICountdown& other)
    : Component(other),
      _countdownType(other._countdownType),
      _buttonKey(other._buttonKey),
      _countdownDisplayText(other._countdownDisplayText),
      _saveThisCountdown(other._saveThisCountdown),
      _tickPeriod(other._tickPeriod),
      _endDate(TimeUtils::Now()),
      _countDownString(other._countDownString) {}

void UICountdown::Awake() {
    // Read the label before Initialize, whose first ShowText would overwrite it.
    if (const engine::Text* label = _countdownDisplayText.Get()) _countDownString = label->GetText();
    Initialize();
}

void UICountdown::OnDestroy() {
    // The timer's callbacks capture this component.
    if (_timer) _timer->Dispose();
}

void UICountdown::EnsureTimer() {
    if (_timer) return;
    // The period serves as the loop duration, so Looped, which drives Tick, comes once per
    // _tickPeriod.
    _timer = std::make_shared<Timer>(_tickPeriod, 0.0f, true);
}

void UICountdown::Initialize() {
    EnsureTimer();
    ShowText(_countDownString);
    if (_buttonKey.empty()) {
        engine::Debug::LogError("You need to specify a buttonName for the save");
        return;
    }
    std::string saved;
    if (_saveThisCountdown) {
        saved = PlayerPrefs::GetString(_buttonKey, "");
        _waitForDelayExpired = PlayerPrefs::GetInt(_buttonKey + _waitForDelayExpiredKey, 0) == 1;
    }
    if (!saved.empty()) {
        if (const auto parsed = TimeUtils::ParseIsoString(saved)) {
            _endDate = *parsed;
            if (TimeUtils::Now() < _endDate) {
                StartCountdown();
                return;
            }
            // The end passed while nothing was counting. ResetCountdown raises OnCountdownEnded,
            // so a listener must be added before Initialize to hear it.
            if (_waitForDelayExpired) {
                ResetCountdown();
                return;
            }
        } else {
            engine::Debug::LogWarning("UICountdown: the end date \"" + saved + "\" saved under \"" + _buttonKey +
                                      "\" is not a date; no countdown is resumed");
        }
    }
    ShowText(_countDownString);
}

std::string UICountdown::DisplayValue(DateTime now) const {
    if (const TimeSystem* system = _timeSystem.Get()) return system->GetCountdownDisplayValue(now, _endDate, false);
    // Without the time service, its default unit suffixes.
    return TimeUtils::CountdownDisplayValue(TimeSystem::GetInterval(now, _endDate), "days", "h", "m", "s");
}

void UICountdown::StartCountdown() {
    EnsureTimer();
    if (!_timeSystem) _timeSystem = Ostrel::ServiceLocator::GetSystem<TimeSystem>();
    if (_saveThisCountdown) SaveEndDate();
    _countdownDisplayValue = DisplayValue(TimeUtils::Now());
    _waitForDelayExpired = true;
    if (_saveThisCountdown) PlayerPrefs::SetInt(_buttonKey + _waitForDelayExpiredKey, 1);
    // Once only: a second subscription would run the end step twice per loop and report the end twice.
    if (_tickSubscription == 0) _tickSubscription = _timer->Looped.Add([this](Timer&) { Tick(); });
    _timer->Start(_tickPeriod);
    OnCountDownStarted.Invoke();
    UpdateLabel();
}

void UICountdown::Tick() {
    const DateTime now = TimeUtils::Now();
    _countdownDisplayValue = DisplayValue(now);
    UpdateLabel();
    if (now > _endDate) {
        // Stop comes before the event: a handler may set a new end date and call StartCountdown,
        // and a later Stop would end that countdown too. The save follows, so it stores the end
        // date the handler left.
        _timer->Stop();
        OnCountdownEnded.Invoke();
        if (_saveThisCountdown) SaveEndDate();
    }
}

// Halts the refreshes only; the end date and the waiting flag stay, so a saved countdown can
// resume at the next Initialize.
void UICountdown::StopCountdown() {
    if (_timer) _timer->Stop();
}

void UICountdown::ResetCountdown() {
    // The date moves to now before it is saved, so the next Initialize finds nothing to resume.
    // The event comes last, so a countdown started by a handler is not undone.
    _endDate = TimeUtils::Now();
    if (_saveThisCountdown) SaveEndDate();
    StopCountdown();
    _waitForDelayExpired = false;
    if (_saveThisCountdown) PlayerPrefs::SetInt(_buttonKey + _waitForDelayExpiredKey, 0);
    OnCountdownEnded.Invoke();
}

bool UICountdown::IsCountdownRunning() const { return TimeSystem::GetIntervalSeconds(TimeUtils::Now(), _endDate) > 0.0; }

void UICountdown::UpdateLabel() {
    // The coarse value only chooses between idle text and time. With 0.6 seconds left it is empty,
    // so the idle text shows although the end event waits for a later Tick.
    if (_countdownDisplayValue.empty()) {
        ShowText(_countDownString);
        return;
    }
    const double seconds = std::max(0.0, TimeSystem::GetIntervalSeconds(TimeUtils::Now(), _endDate));
    ShowText(TimeUtils::FormatTime(seconds, static_cast<int>(_countdownType)));
}

void UICountdown::SetIdleText(std::string text) {
    _countDownString = std::move(text);
    if (_countdownDisplayValue.empty()) ShowText(_countDownString);
}

void UICountdown::ShowText(const std::string& text) {
    if (engine::Text* label = _countdownDisplayText.Get()) label->SetText(text);
}

void UICountdown::SaveEndDate() const {
    if (_buttonKey.empty()) return;
    PlayerPrefs::SetString(_buttonKey, TimeUtils::ToIsoString(_endDate));
}

// The Add methods build on the current end date, so a two-hour wait from now is ResetEndDate,
// AddHours(2), StartCountdown. None of them saves the date.
void UICountdown::ResetEndDate() { _endDate = TimeUtils::Now(); }

void UICountdown::SetEndDateForTomorrow() { _endDate = TimeUtils::NextLocalMidnight(TimeUtils::Now()); }

void UICountdown::AddDays(int days) { _endDate += std::chrono::days(days); }

void UICountdown::AddHours(int hours) { _endDate += std::chrono::hours(hours); }

void UICountdown::AddMinutes(int minutes) { _endDate += std::chrono::minutes(minutes); }

void UICountdown::AddSeconds(int seconds) { _endDate += std::chrono::seconds(seconds); }

}  // namespace TovPackages::TimerUtils
