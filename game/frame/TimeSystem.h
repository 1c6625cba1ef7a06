// The time service: advances every running timer at each physics step, formats the time left until a
// date, and counts launch days and sessions in the preference store.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/base/TimeUtils.h"
#include "game/frame/System.h"
#include "game/frame/Timer.h"

namespace TovPackages::TimerUtils {

class TimeSystem : public Ostrel::System {
public:
    using TimeSpan = Tierfall::TimeUtils::TimeSpan;
    using DateTime = Tierfall::TimeUtils::DateTime;

    // Preference keys of the session counters.
    static constexpr const char* LAST_DAY_KEY = "TimeManager_LastDay";
    static constexpr const char* DAY_COUNT_KEY = "TimeManager_DayCount";
    static constexpr const char* DAILY_SESSION_COUNT_KEY = "TimeManager_DailySessionCount";
    static constexpr const char* SESSION_COUNT_KEY = "TimeManager_SessionCount";

    // Unit suffixes of GetCountdownDisplayValue.
    std::string suffixDays = "days";
    std::string suffixHours = "h";
    std::string suffixMinutes = "m";
    std::string suffixSeconds = "s";

    TimeSystem() = default;
    TimeSystem(const TimeSystem&) = delete;
    TimeSystem& operator=(const TimeSystem&) = delete;

    // Counts this launch: a new launch day, or one more session of today.
    void Awake() override;
    // Its own physics-step callback, not the registry's OnFixedUpdate, so timers advance once per step.
    void FixedUpdate() override;

    /// Takes the timer in at the next physics step; a timer is held once however often it is added.
    void AddTimer(std::shared_ptr<Timer> timer);
    /// Lets go of the timer at the next physics step.
    void RemoveTimer(const Timer& timer);
    /// The timers advanced at each step, in the order they came in.
    const std::vector<std::shared_ptr<Timer>>& Timers() const { return timers; }

    /// end - start, or zero when the end is already past.
    static TimeSpan GetInterval(DateTime startDate, DateTime endDate);
    static double GetIntervalSeconds(DateTime startDate, DateTime endDate);
    static bool IsDelayExpired(DateTime startDate, DateTime endDate) { return startDate >= endDate; }
    /// Coarse countdown text such as "2h" or "3days"; empty at one second or less. `exact` writes every unit
    /// ("1d 2h 3m 4s") instead.
    std::string GetCountdownDisplayValue(DateTime startDate, DateTime endTime, bool exact) const;

    // Session counters, read from the preference store.
    static int DayCount();
    static int DailySessionCount();
    static int SessionCount();
    /// Today is a new launch day: one more day, the first session of it, one more session in all.
    void IncreaseDayCount();
    /// Starts the counting over from today (the daily reward's restart).
    void ResetValues();
    static void ResetValuesEditor();
    /// Like IncreaseDayCount, with no session yet today; saves the store at once.
    static void IncreaseDayCountEditor();

private:
    std::vector<std::shared_ptr<Timer>> timers;
    std::vector<std::shared_ptr<Timer>> timersToAdd;
    std::vector<const Timer*> timersToRemove;
};

}  // namespace TovPackages::TimerUtils
