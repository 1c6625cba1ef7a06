#include "game/frame/TimeSystem.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"

namespace TovPackages::TimerUtils {

using namespace std::chrono;
using engine::PlayerPrefs;
using Tierfall::TimeUtils;

namespace {

// The last launch day is kept as an OLE Automation date: days since this local midnight, with the time of
// day as the fraction.
constexpr local_days OLE_EPOCH{year{1899} / December / 30};
// The range of dates that such a number can stand for (years 100 to 9999).
constexpr double OLE_MIN = -657435.0;
constexpr double OLE_MAX = 2958466.0;

// Written with a point whatever the device's number format, so that it reads back anywhere.
std::string ToOleDate(TimeUtils::DateTime moment) {
    const double value = duration<double, days::period>(TimeUtils::ToLocal(moment) - OLE_EPOCH).count();
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The local date of the last launch day; none when it was never written (empty or 0) or cannot be read.
std::optional<year_month_day> ReadLastDay() {
    std::string text = PlayerPrefs::GetString(TimeSystem::LAST_DAY_KEY, "");
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
    // Values written under a number format with a decimal comma.
    if (text.find('.') == std::string::npos) std::replace(text.begin(), text.end(), ',', '.');
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) || value <= OLE_MIN ||
        value >= OLE_MAX) {
        engine::Debug::LogWarning(std::string("TimeSystem: the last launch day \"") + text +
                                  "\" is not a date; today counts as a new launch day");
        return std::nullopt;
    }
    if (value == 0.0) return std::nullopt;
    // The whole part is the date, also for dates before 1899-12-30 (their fraction counts forward).
    return year_month_day{OLE_EPOCH + days{static_cast<long>(std::trunc(value))}};
}

// A counter read back from a damaged store may sit at the top of the range.
int Incremented(int value) { return value == INT_MAX ? value : value + 1; }

void WriteLastDayNow() { PlayerPrefs::SetString(TimeSystem::LAST_DAY_KEY, ToOleDate(TimeUtils::Now())); }

}  // namespace

void TimeSystem::Awake() {
    const std::optional<year_month_day> lastDay = ReadLastDay();
    if (!lastDay || *lastDay != TimeUtils::LocalDate(TimeUtils::Now())) {
        IncreaseDayCount();
        return;
    }
    PlayerPrefs::SetInt(DAILY_SESSION_COUNT_KEY, Incremented(PlayerPrefs::GetInt(DAILY_SESSION_COUNT_KEY, 0)));
    PlayerPrefs::SetInt(SESSION_COUNT_KEY, Incremented(PlayerPrefs::GetInt(SESSION_COUNT_KEY, 0)));
}

void TimeSystem::FixedUpdate() {
    for (std::shared_ptr<Timer>& timer : timersToAdd) timers.push_back(std::move(timer));
    timersToAdd.clear();
    for (const Timer* timer : timersToRemove)
        std::erase_if(timers, [timer](const std::shared_ptr<Timer>& held) { return held.get() == timer; });
    timersToRemove.clear();
    const float step = engine::Time::FixedDeltaTime();
    // Adding and removing only queue, so the list holds still while the timers run their events.
    for (std::size_t i = 0; i < timers.size(); ++i) timers[i]->Update(step);
}

void TimeSystem::AddTimer(std::shared_ptr<Timer> timer) {
    if (!timer) return;
    // Stopped and started again before the step: it stays.
    std::erase(timersToRemove, timer.get());
    const auto same = [&timer](const std::shared_ptr<Timer>& held) { return held == timer; };
    if (std::any_of(timers.begin(), timers.end(), same) || std::any_of(timersToAdd.begin(), timersToAdd.end(), same))
        return;
    timersToAdd.push_back(std::move(timer));
}

void TimeSystem::RemoveTimer(const Timer& timer) {
    // Started and stopped before the step: it never comes in.
    std::erase_if(timersToAdd, [&timer](const std::shared_ptr<Timer>& held) { return held.get() == &timer; });
    const bool held = std::any_of(timers.begin(), timers.end(),
                                  [&timer](const std::shared_ptr<Timer>& t) { return t.get() == &timer; });
    if (held && std::find(timersToRemove.begin(), timersToRemove.end(), &timer) == timersToRemove.end())
        timersToRemove.push_back(&timer);
}

TimeSystem::TimeSpan TimeSystem::GetInterval(DateTime startDate, DateTime endDate) {
    const TimeSpan span = endDate - startDate;
    return span < TimeSpan::zero() ? TimeSpan::zero() : span;
}

double TimeSystem::GetIntervalSeconds(DateTime startDate, DateTime endDate) {
    return duration<double>(GetInterval(startDate, endDate)).count();
}

std::string TimeSystem::GetCountdownDisplayValue(DateTime startDate, DateTime endTime, bool exact) const {
    const TimeSpan left = endTime - startDate;
    if (!exact) return TimeUtils::CountdownDisplayValue(left, suffixDays, suffixHours, suffixMinutes, suffixSeconds);
    if (left < seconds(1)) return {};
    return TimeUtils::FormatTime(duration<double>(left).count(), 0);
}

int TimeSystem::DayCount() { return PlayerPrefs::GetInt(DAY_COUNT_KEY, 1); }
int TimeSystem::DailySessionCount() { return PlayerPrefs::GetInt(DAILY_SESSION_COUNT_KEY, 0); }
int TimeSystem::SessionCount() { return PlayerPrefs::GetInt(SESSION_COUNT_KEY, 0); }

void TimeSystem::IncreaseDayCount() {
    WriteLastDayNow();
    PlayerPrefs::SetInt(DAY_COUNT_KEY, Incremented(PlayerPrefs::GetInt(DAY_COUNT_KEY, 0)));
    PlayerPrefs::SetInt(DAILY_SESSION_COUNT_KEY, 1);
    PlayerPrefs::SetInt(SESSION_COUNT_KEY, Incremented(PlayerPrefs::GetInt(SESSION_COUNT_KEY, 0)));
}

void TimeSystem::ResetValues() { ResetValuesEditor(); }

void TimeSystem::ResetValuesEditor() {
    WriteLastDayNow();
    PlayerPrefs::SetInt(DAY_COUNT_KEY, 1);
    PlayerPrefs::SetInt(DAILY_SESSION_COUNT_KEY, 1);
    PlayerPrefs::SetInt(SESSION_COUNT_KEY, 1);
}

void TimeSystem::IncreaseDayCountEditor() {
    WriteLastDayNow();
    PlayerPrefs::SetInt(DAY_COUNT_KEY, Incremented(PlayerPrefs::GetInt(DAY_COUNT_KEY, 0)));
    PlayerPrefs::SetInt(DAILY_SESSION_COUNT_KEY, 0);
    PlayerPrefs::SetInt(SESSION_COUNT_KEY, Incremented(PlayerPrefs::GetInt(SESSION_COUNT_KEY, 0)));
    // A failure is already in the log; the values stay in memory for the next write.
    (void)PlayerPrefs::Save();
}

}  // namespace TovPackages::TimerUtils
