// Clock time for the game: an offset over the device's UTC clock, Unix timestamps, dates and countdown texts.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Tierfall {

enum class TimeType { DAY = 0, HOUR = 1, MIN = 2, SEC = 3 };
enum class RoundingMode { CEIL = 0, ROUND = 1, FLOOR = 2 };

class TimeUtils {
public:
    using TimeSpan = std::chrono::microseconds;
    /// Always UTC; local time has its own type so the two cannot be mixed up.
    using DateTime = std::chrono::sys_time<TimeSpan>;
    using LocalDateTime = std::chrono::local_time<TimeSpan>;
    using OffsetChangedHandler = std::function<void(TimeSpan change)>;

    /// A frame-stepped wait on clock time: a routine waits one frame at a time while `KeepWaiting()`.
    struct RealSecondsWait {
        double endTimestamp;
        bool KeepWaiting() const { return TimestampDouble() < endTimestamp; }
    };

    // Unit suffixes of the duration text; the strings table sets them for the interface language ("time.*").
    static inline std::string DayLocalized = "d";
    static inline std::string DaysLocalized = "d";
    static inline std::string HourLocalized = "h";
    static inline std::string MinLocalized = "m";
    static inline std::string SecLocalized = "s";

    static constexpr std::array<TimeType, 4> kStandardTimeType = {TimeType::DAY, TimeType::HOUR, TimeType::MIN,
                                                                  TimeType::SEC};
    static constexpr DateTime Epoch{};
    static constexpr std::int64_t SecondsInADay = 86400;

    static TimeSpan Offset();
    /// Stores a different offset and tells the listeners the change (new - old); the same offset does nothing.
    static void SetOffset(TimeSpan offset);
    static std::int64_t SecondsOffset();
    static int AddOffsetChangedListener(OffsetChangedHandler handler);
    static void RemoveOffsetChangedListener(int id);

    /// Replaces the device clock (tests, reproducible runs); the offset still applies on top.
    static void SetNowOverride(DateTime utcNow);
    static void ClearNowOverride();

    static DateTime Now();
    static std::int64_t Timestamp();
    static std::int64_t TimeStamp();
    static double TimeStampD();
    static double TimestampDouble();
    static std::int64_t TimestampMilliseconds();
    static std::int64_t GetTimestamp(DateTime dt);
    static double GetTimestampDouble(DateTime dt);
    static std::int64_t GetTimestampMilliseconds(DateTime dt);

    static DateTime GetDateTime(double ts);
    static DateTime ToUtcDateTime(double ts);
    /// Epoch + timestamp seconds, in the device's local time.
    static LocalDateTime GetTime(std::int64_t timestamp);
    static LocalDateTime ToDateTime(std::int64_t timestamp);
    static LocalDateTime ToLocal(DateTime dt);
    /// The device's local calendar date of a moment (day counting compares these).
    static std::chrono::year_month_day LocalDate(DateTime dt);
    /// The coming local midnight after `dt` (the start of the next local calendar day), in UTC.
    static DateTime NextLocalMidnight(DateTime dt);

    /// amountOfDays x 86400 minus the seconds since midnight of `currentDay`, truncated.
    static std::int64_t GetSecondsUntilDay(DateTime currentDay, int amountOfDays);
    static std::int64_t GetSecondsUntilDay(LocalDateTime currentDay, int amountOfDays);

    /// Duration text with at most `maxTypes` units (0 or less: all), rounded down: "1d 4h", "12m 5s", "0s".
    static std::string FormatTime(double timeInSeconds, int maxTypes = 2);
    /// `formatString` with days, hours, minutes and seconds as {0} to {3}; "{1:00}" pads to two digits.
    static std::string FormatTime(TimeSpan ts, std::string_view formatString);
    static std::string GetLocalizedTimeWithTypes(TimeSpan ts, std::span<const TimeType> typesTimeFormat,
                                                 int maxTypesToShow, RoundingMode roundingMode);
    static TimeSpan GetRoundingCorrection(TimeSpan ts, TimeType timeType, RoundingMode roundingMode);
    /// ROUND sends exact halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
    static double Round(double value, RoundingMode mode);

    /// Seconds as a span; NaN and spans beyond a few thousand years are logged and clamped.
    static TimeSpan FromSeconds(double seconds);

    static RealSecondsWait WaitForRealSeconds(double time);

    /// Culture-independent date text for saving: "2024-03-09T17:05:00Z" (fraction only when present).
    static std::string ToIsoString(DateTime dt);
    /// Reads what ToIsoString writes (also a fraction of up to 9 digits and a "+hh:mm" offset); none if malformed.
    [[nodiscard]] static std::optional<DateTime> ParseIsoString(std::string_view text);

    /// Coarse countdown label: whole days, hours, minutes or seconds of the largest unit that is exceeded,
    /// rounded up when smaller units remain ("2h" for 90 minutes, "24h" for exactly a day); "" at 1 s or less.
    static std::string CountdownDisplayValue(TimeSpan left, std::string_view suffixDays,
                                             std::string_view suffixHours, std::string_view suffixMinutes,
                                             std::string_view suffixSeconds);
    static std::string CountdownDisplayValue(double secondsLeft, std::string_view suffixDays,
                                             std::string_view suffixHours, std::string_view suffixMinutes,
                                             std::string_view suffixSeconds);
};

}  // namespace Tierfall
