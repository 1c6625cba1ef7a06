// A label that counts down to an end date kept in the preference store, so that the countdown carries on after
// a restart; between countdowns it shows its idle text.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/ui/Text.h"
#include "game/base/CallbackList.h"
#include "game/base/CountdownType.h"
#include "game/base/TimeUtils.h"
#include "game/frame/Timer.h"

namespace TovPackages::TimerUtils {

class TimeSystem;

class UICountdown : public engine::Component {
public:
    using DateTime = Tierfall::TimeUtils::DateTime;
    using TimeSpan = Tierfall::TimeUtils::TimeSpan;

    // Suffix of the preference key that says a countdown was started and not reset.
    static constexpr const char* _waitForDelayExpiredKey = "_waitForDelay";

    // Set in the scene (before creation).
    CountdownType _countdownType = CountdownType::HOURS_MINUTES_N_SECONDS;
    std::string _buttonKey;  // preference key of the end date
    engine::ObjRef<engine::Text> _countdownDisplayText;
    bool _saveThisCountdown = true;
    float _tickPeriod = 1.0f;  // seconds of game time between label refreshes

    Ostrel::CallbackList<> OnCountdownEnded;
    Ostrel::CallbackList<> OnCountDownStarted;

    UICountdown();
    UICountdown(const UICountdown& other);

    // Takes the label's text as the idle text, then Initialize.
    void Awake() override;
    void OnDestroy() override;

    // Resumes a saved countdown, or resets one whose end passed while it was waiting.
    void Initialize();
    void StartCountdown();
    void StopCountdown();
    void ResetCountdown();
    // More than 0 seconds remain until the end date.
    bool IsCountdownRunning() const;

    DateTime EndDate() const { return _endDate; }
    DateTime GetEndDate() const { return _endDate; }
    void SetEndDate(DateTime date) { _endDate = date; }
    void AddTimeSpan(TimeSpan span) { _endDate += span; }
    void ResetEndDate();
    // The coming local midnight.
    void SetEndDateForTomorrow();
    void AddDays(int days);
    void AddHours(int hours);
    void AddMinutes(int minutes);
    void AddSeconds(int seconds);

    const std::string& CountdownDisplayValue() const { return _countdownDisplayValue; }
    const std::string& IdleText() const { return _countDownString; }
    // Replaces the idle text (a new language: the frame cannot read the strings table, its builder can) and
    // shows it at once when no countdown runs.
    void SetIdleText(std::string text);
    bool WaitForDelayExpired() const { return _waitForDelayExpired; }

private:
    void EnsureTimer();
    void Tick();
    void UpdateLabel();
    void ShowText(const std::string& text);
    void SaveEndDate() const;
    std::string DisplayValue(DateTime now) const;

    std::string _countdownDisplayValue;
    DateTime _endDate;
    bool _waitForDelayExpired = false;
    std::shared_ptr<Timer> _timer;
    int _tickSubscription = 0;
    engine::ObjRef<TimeSystem> _timeSystem;
    std::string _countDownString;  // the idle text: what the label showed at Awake, or SetIdleText's
};

}  // namespace TovPackages::TimerUtils
