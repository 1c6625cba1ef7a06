/*
 * Runs one process-wide clock and does the arithmetic and text around it: timestamps, local dates,
 * countdown labels and ISO strings. Now() takes the override if one is set, else the device time,
 * and adds the offset; the timestamp getters without arguments build on it, so a changed offset
 * shows in them at once. Seconds given as a double become spans in FromSeconds, which bounds them.
 * The localized labels round the span first and split it into units afterwards.
 */
#include "game/base/TimeUtils.h"

#include "engine/core/Log.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

namespace Tierfall {

using namespace std::chrono;
using TimeSpan = TimeUtils::TimeSpan;
using DateTime = TimeUtils::DateTime;

namespace {

struct Listener {
    int id;
    TimeUtils::OffsetChangedHandler handler;
};

// Ids count up from 1 and are not handed out again after a removal, so an old id cannot hit a
// later listener.
struct ClockState {
    TimeSpan _offset{0};
    std::optional<DateTime> _nowOverride;
    std::vector<Listener> _listeners;
    int _nextListenerId = 1;
};

ClockState& State() {
    static ClockState state;
    return state;
}

// About 3000 years: far beyond any countdown, and keeps every date inside the calendar's year range.
constexpr double MAX_SPAN_SECONDS = 1e11;

std::int64_t UnitMicroseconds(TimeType type) {
    switch (type) {
        case TimeType::DAY: return duration_cast<microseconds>(days(1)).count();
        case TimeType::HOUR: return duration_cast<microseconds>(hours(1)).count();
        case TimeType::MIN: return duration_cast<microseconds>(minutes(1)).count();
        case TimeType::SEC: return duration_cast<microseconds>(seconds(1)).count();
    }
    // Reached only by a number cast to TimeType that names no unit; IsKnown relies on this 0.
    return 0;
}

// The span's component of a unit, truncated toward zero: days, hours 0-23, minutes 0-59, seconds 0-59.
std::int64_t Component(TimeSpan ts, TimeType type) {
    // Division and remainder keep the sign: -90 s has minutes -1 and seconds -30. Days are not
    // wrapped, as no larger unit takes the excess.
    switch (type) {
        case TimeType::DAY: return ts / days(1);
        case TimeType::HOUR: return (ts / hours(1)) % 24;
        case TimeType::MIN: return (ts / minutes(1)) % 60;
        case TimeType::SEC: return (ts / seconds(1)) % 60;
    }
    return 0;
}

const std::string& Suffix(TimeType type, std::int64_t value) {
    switch (type) {
        case TimeType::DAY: return value == 1 ? TimeUtils::DayLocalized : TimeUtils::DaysLocalized;
        case TimeType::HOUR: return TimeUtils::HourLocalized;
        case TimeType::MIN: return TimeUtils::MinLocalized;
        case TimeType::SEC: break;
    }
    return TimeUtils::SecLocalized;
}

bool IsKnown(TimeType type) { return UnitMicroseconds(type) != 0; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads exactly `count` digits at `pos`.
bool ReadDigits(std::string_view text, std::size_t& pos, int count, int& out) {
    if (pos + static_cast<std::size_t>(count) > text.size()) return false;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[pos + static_cast<std::size_t>(i)];
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    // Written only after every digit has passed, so a failed read leaves both the position and the
    // result as they were.
    pos += static_cast<std::size_t>(count);
    out = value;
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

std::string PadNumber(std::int64_t value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

// Width from a numeric format such as "00" or "D2"; -1 when the format is not one we know.
int PadWidth(std::string_view format) {
    if (format.empty()) return 0;
    if (format.find_first_not_of('0') == std::string_view::npos) return static_cast<int>(format.size());
    if ((format[0] == 'D' || format[0] == 'd') && format.size() <= 3) {
        int width = 0;
        for (char c : format.substr(1)) {
            if (!IsDigit(c)) return -1;
            width = width * 10 + (c - '0');
        }
        return width;
    }
    return -1;
}

}  // namespace

TimeSpan TimeUtils::Offset() { return State()._offset; }

void TimeUtils::SetOffset(TimeSpan offset) {
    ClockState& state = State();
    if (offset == state._offset) return;
    const TimeSpan change = offset - state._offset;
    // Stored before the handlers run, so Now() already gives the new time inside them. They
    // receive the difference: going from 10 s to 25 s passes 15 s.
    state._offset = offset;
    // A copy, so that a handler may add or remove listeners.
    const std::vector<Listener> listeners = state._listeners;
    // A listener removed by an earlier handler is still called in this round, since the copy holds
    // it; one added waits for the next change.
    for (const Listener& listener : listeners) {
        if (listener.handler) listener.handler(change);
    }
}

std::int64_t TimeUtils::SecondsOffset() { return duration_cast<seconds>(State()._offset).count(); }

int TimeUtils::AddOffsetChangedListener(OffsetChangedHandler handler) {
    ClockState& state = State();
    const int id = state._nextListenerId++;
    state._listeners.push_back({id, std::move(handler)});
    return id;
}

void TimeUtils::RemoveOffsetChangedListener(int id) {
    std::erase_if(State()._listeners, [id](const Listener& listener) { return listener.id == id; });
}

// Stands in for the device clock only: Now() still adds the offset, and time stands still until
// the override is replaced or cleared.
void TimeUtils::SetNowOverride(DateTime utcNow) { State()._nowOverride = utcNow; }

void TimeUtils::ClearNowOverride() { State()._nowOverride.reset(); }

DateTime TimeUtils::Now() {
    const ClockState& state = State();
    const DateTime device = state._nowOverride ? *state._nowOverride : floor<TimeSpan>(system_clock::now());
    return device + state._offset;
}

std::int64_t TimeUtils::Timestamp() { return GetTimestamp(Now()); }
std::int64_t TimeUtils::TimeStamp() { return Timestamp(); }
double TimeUtils::TimeStampD() { return static_cast<double>(Timestamp()); }
double TimeUtils::TimestampDouble() { return GetTimestampDouble(Now()); }
std::int64_t TimeUtils::TimestampMilliseconds() { return GetTimestampMilliseconds(Now()); }

// The cast truncates toward zero, so half a second before Epoch gives 0, not -1.
std::int64_t TimeUtils::GetTimestamp(DateTime dt) { return duration_cast<seconds>(dt - Epoch).count(); }

double TimeUtils::GetTimestampDouble(DateTime dt) { return duration<double>(dt - Epoch).count(); }

std::int64_t TimeUtils::GetTimestampMilliseconds(DateTime dt) {
    return duration_cast<milliseconds>(dt - Epoch).count();
}

DateTime TimeUtils::GetDateTime(double ts) { return Epoch + FromSeconds(ts); }
DateTime TimeUtils::ToUtcDateTime(double ts) { return GetDateTime(ts); }

TimeUtils::LocalDateTime TimeUtils::GetTime(std::int64_t timestamp) {
    return ToLocal(GetDateTime(static_cast<double>(timestamp)));
}
TimeUtils::LocalDateTime TimeUtils::ToDateTime(std::int64_t timestamp) { return GetTime(timestamp); }

TimeUtils::LocalDateTime TimeUtils::ToLocal(DateTime dt) {
    // Floored rather than truncated, so a moment half a second before 1970 falls into second -1,
    // the one that contains it.
    const std::time_t seconds = static_cast<std::time_t>(floor<std::chrono::seconds>(dt).time_since_epoch().count());
    std::tm parts{};
    long utcOffset = 0;
    if (localtime_r(&seconds, &parts) != nullptr) {
        // The zone's offset in seconds east of UTC at that very moment, so summer and winter dates
        // each get their own.
        utcOffset = parts.tm_gmtoff;
    } else {
        engine::Debug::LogWarning("TimeUtils: no local time for timestamp " + std::to_string(seconds) +
                                  ", using UTC");
    }
    return LocalDateTime{dt.time_since_epoch() + std::chrono::seconds(utcOffset)};
}

// The day is cut after the shift to local time: 23:30 UTC in a zone at +02:00 already belongs to
// the next date.
year_month_day TimeUtils::LocalDate(DateTime dt) { return year_month_day{floor<days>(ToLocal(dt))}; }

DateTime TimeUtils::NextLocalMidnight(DateTime dt) {
    // The day is added to a day count, not to the date's fields, so 31 December rolls over to 1
    // January by itself.
    const year_month_day tomorrow{floor<days>(ToLocal(dt)) + days(1)};
    // mktime resolves the zone's rules for that day (daylight saving included).
    std::tm parts{};
    // tm counts years from 1900 and months from 0; the hour, minute and second stay 0 from the
    // initializer, which is midnight.
    parts.tm_year = static_cast<int>(tomorrow.year()) - 1900;
    parts.tm_mon = static_cast<int>(static_cast<unsigned>(tomorrow.month())) - 1;
    parts.tm_mday = static_cast<int>(static_cast<unsigned>(tomorrow.day()));
    parts.tm_isdst = -1;
    const std::time_t midnight = std::mktime(&parts);
    if (midnight == static_cast<std::time_t>(-1)) {
        engine::Debug::LogWarning("TimeUtils: no local midnight after timestamp " + std::to_string(GetTimestamp(dt)) +
                                  ", using UTC midnight");
        return DateTime{floor<days>(dt) + days(1)};
    }
    return DateTime{std::chrono::seconds(midnight)};
}

// Counts to the midnight that begins the day amountOfDays ahead, each day taken as 24 hours: at
// 18:00, 1 gives 21600, while 0 looks back to today's midnight and gives -64800.
std::int64_t TimeUtils::GetSecondsUntilDay(DateTime currentDay, int amountOfDays) {
    const TimeSpan sinceMidnight = currentDay - floor<days>(currentDay);
    const TimeSpan left = duration_cast<TimeSpan>(days(amountOfDays)) - sinceMidnight;
    return duration_cast<seconds>(left).count();
}

// Relabels the local clock reading as a DateTime without converting it, so the midnight counted to
// is the local one.
std::int64_t TimeUtils::GetSecondsUntilDay(LocalDateTime currentDay, int amountOfDays) {
    return GetSecondsUntilDay(DateTime{currentDay.time_since_epoch()}, amountOfDays);
}

std::string TimeUtils::FormatTime(double timeInSeconds, int maxTypes) {
    return GetLocalizedTimeWithTypes(FromSeconds(timeInSeconds), kStandardTimeType, maxTypes, RoundingMode::FLOOR);
}

// Placeholders {0} to {3} stand for days, hours, minutes and seconds, with an optional width: 3725
// s in "{1:00}:{2:00}:{3:00}" gives "01:02:05".
std::string TimeUtils::FormatTime(TimeSpan ts, std::string_view formatString) {
    const std::int64_t values[4] = {Component(ts, TimeType::DAY), Component(ts, TimeType::HOUR),
                                    Component(ts, TimeType::MIN), Component(ts, TimeType::SEC)};
    std::string text;
    std::size_t i = 0;
    while (i < formatString.size()) {
        const char c = formatString[i];
        if ((c == '{' || c == '}') && i + 1 < formatString.size() && formatString[i + 1] == c) {
            text += c;
            i += 2;
            continue;
        }
        if (c == '{') {
            const std::size_t close = formatString.find('}', i);
            // Without a closing brace the inner text is empty, which fails the index test below,
            // so close is not used as a position there.
            const std::string_view inner =
                close == std::string_view::npos ? std::string_view{} : formatString.substr(i + 1, close - i - 1);
            const std::size_t colon = inner.find(':');
            const std::string_view index = inner.substr(0, colon);
            const std::string_view format = colon == std::string_view::npos ? std::string_view{} : inner.substr(colon + 1);
            const int width = PadWidth(format);
            if (index.size() == 1 && index[0] >= '0' && index[0] <= '3' && width >= 0) {
                text += PadNumber(values[index[0] - '0'], width);
                i = close + 1;
                continue;
            }
            engine::Debug::LogWarning("TimeUtils: bad placeholder in time format \"" + std::string(formatString) +
                                      "\"");
            // A bad placeholder is copied unchanged and stepped over whole; an unclosed one takes
            // the rest of the format, so the loop still ends.
            const std::size_t end = close == std::string_view::npos ? formatString.size() : close + 1;
            text += formatString.substr(i, end - i);
            i = end;
            continue;
        }
        text += c;
        ++i;
    }
    return text;
}

std::string TimeUtils::GetLocalizedTimeWithTypes(TimeSpan ts, std::span<const TimeType> typesTimeFormat,
                                                 int maxTypesToShow, RoundingMode roundingMode) {
    if (typesTimeFormat.empty()) return {};
    // Round the whole span to the last unit before splitting it, so that rounding up carries into the
    // larger units (23 h 30 m up to hours reads 1d 0h, not 0h).
    const TimeType lastType = typesTimeFormat.back();
    // The check comes first because GetRoundingCorrection returns 0 for an unknown unit, which
    // would wipe out the span.
    const TimeSpan span = IsKnown(lastType) ? GetRoundingCorrection(ts, lastType, roundingMode) : ts;

    std::string text;
    int shown = 0;
    for (std::size_t i = 0; i < typesTimeFormat.size(); ++i) {
        const TimeType type = typesTimeFormat[i];
        if (!IsKnown(type)) {
            engine::Debug::LogError("TimeUtils: unknown time unit " + std::to_string(static_cast<int>(type)));
            continue;
        }
        const bool isLast = i + 1 == typesTimeFormat.size();
        const std::int64_t value = Component(span, type);
        // The last unit is exempt, so a zero span still shows one number, and zeros after the
        // first shown unit stay: 3605 s in hours, minutes and seconds shows 1, 0 and 5.
        if (!isLast && shown == 0 && value == 0) continue;  // leading zero units are skipped
        if (shown > 0) text += ' ';
        text += std::to_string(value);
        text += Suffix(type, value);
        ++shown;
        // A limit of 0 or less means none. Units past it are cut without rounding: 1 h 59 min 50 s
        // in hours, minutes and seconds, limited to 2, shows 1 and 59.
        if (maxTypesToShow > 0 && shown >= maxTypesToShow) break;
    }
    return text;
}

// Returns the whole rounded span, not the difference. 90 s in minutes is 1.5, so FLOOR gives 60 s,
// and CEIL and ROUND give 120 s.
TimeSpan TimeUtils::GetRoundingCorrection(TimeSpan ts, TimeType timeType, RoundingMode roundingMode) {
    const std::int64_t unit = UnitMicroseconds(timeType);
    if (unit == 0) return TimeSpan{0};
    const double total = static_cast<double>(ts.count()) / static_cast<double>(unit);
    const double unitSeconds = static_cast<double>(unit) / 1e6;
    return FromSeconds(Round(total, roundingMode) * unitSeconds);
}

double TimeUtils::Round(double value, RoundingMode mode) {
    switch (mode) {
        case RoundingMode::CEIL: return std::ceil(value);
        case RoundingMode::FLOOR: return std::floor(value);
        case RoundingMode::ROUND:
            // An exact half goes to the even neighbour: 2.5 gives 2 * round(1.25) = 2 and 3.5
            // gives 2 * round(1.75) = 4, where std::round alone would make 2.5 a 3.
            if (std::fabs(value - std::trunc(value)) == 0.5) return 2.0 * std::round(value / 2.0);
            return std::round(value);
    }
    return value;
}

TimeSpan TimeUtils::FromSeconds(double seconds) {
    // Must come before the range test: comparisons with NaN are false, so it would pass that test
    // and reach llround.
    if (std::isnan(seconds)) {
        engine::Debug::LogWarning("TimeUtils: a duration that is not a number was taken as 0 s");
        return TimeSpan{0};
    }
    if (std::fabs(seconds) > MAX_SPAN_SECONDS) {
        engine::Debug::LogWarning("TimeUtils: a duration of " + std::to_string(seconds) +
                                  " s is out of range and was clamped");
        seconds = seconds < 0 ? -MAX_SPAN_SECONDS : MAX_SPAN_SECONDS;
    }
    return TimeSpan{std::llround(seconds * 1e6)};
}

// Holds an absolute end moment on the adjusted clock: at 1000.0 a wait of 2.5 s ends at 1002.5.
TimeUtils::RealSecondsWait TimeUtils::WaitForRealSeconds(double time) { return {TimestampDouble() + time}; }

std::string TimeUtils::ToIsoString(DateTime dt) {
    const auto day = floor<days>(dt);
    const year_month_day date{day};
    const hh_mm_ss<TimeSpan> clock{dt - day};
    const int year = static_cast<int>(date.year());
    char buffer[64];
    // Years outside 0-9999 get a sign and at least four digits, such as +12345 or -0044, the form
    // ParseIsoString expects after a sign.
    std::snprintf(buffer, sizeof buffer, year >= 0 && year <= 9999 ? "%04d-%02u-%02uT%02d:%02d:%02d" : "%+05d-%02u-%02uT%02d:%02d:%02d",
                  year, static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    std::string text = buffer;
    if (const auto fraction = clock.subseconds().count(); fraction != 0) {
        std::snprintf(buffer, sizeof buffer, ".%06lld", static_cast<long long>(fraction));
        text += buffer;
    }
    return text + "Z";
}

std::optional<DateTime> TimeUtils::ParseIsoString(std::string_view text) {
    std::size_t pos = 0;
    int year = 0;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        // Expanded years, as ToIsoString writes them outside 0000-9999.
        const bool negative = text[0] == '-';
        ++pos;
        std::size_t digits = 0;
        while (pos < text.size() && IsDigit(text[pos]) && digits < 5) {
            year = year * 10 + (text[pos] - '0');
            ++pos;
            ++digits;
        }
        if (digits < 4) return std::nullopt;
        if (negative) year = -year;
    } else if (!ReadDigits(text, pos, 4, year)) {
        return std::nullopt;
    }
    int month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Expect(text, pos, '-') || !ReadDigits(text, pos, 2, month) || !Expect(text, pos, '-') ||
        !ReadDigits(text, pos, 2, day))
        return std::nullopt;
    if (pos >= text.size() || (text[pos] != 'T' && text[pos] != ' ')) return std::nullopt;
    ++pos;
    if (!ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, minute) ||
        !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, second))
        return std::nullopt;

    std::int64_t micros = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int digits = 0;
        while (pos < text.size() && IsDigit(text[pos])) {
            // Digits past the sixth are read but dropped, not rounded, so text with nanoseconds is
            // accepted at microsecond resolution.
            if (digits < 6) micros = micros * 10 + (text[pos] - '0');
            ++digits;
            ++pos;
        }
        if (digits == 0 || digits > 9) return std::nullopt;
        // Scales a short fraction up to microseconds: ".25" reads as 25 and four more factors of
        // ten make it 250000.
        for (int i = digits; i < 6; ++i) micros *= 10;
    }

    int zoneMinutes = 0;
    if (pos < text.size() && text[pos] == 'Z') {
        ++pos;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        const int sign = text[pos] == '-' ? -1 : 1;
        ++pos;
        int zoneHours = 0, zoneMins = 0;
        if (!ReadDigits(text, pos, 2, zoneHours) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, zoneMins) ||
            zoneHours > 23 || zoneMins > 59)
            return std::nullopt;
        zoneMinutes = sign * (zoneHours * 60 + zoneMins);
    } else {
        return std::nullopt;
    }
    if (pos != text.size()) return std::nullopt;

    const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    // ok() turns down days the month lacks, such as 30 February; second 60 is refused too, as the
    // clock has no leap seconds.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return DateTime{sys_days{date}} + hours(hour) + minutes(minute) + seconds(second) + microseconds(micros) -
           minutes(zoneMinutes);
}

std::string TimeUtils::CountdownDisplayValue(TimeSpan left, std::string_view suffixDays, std::string_view suffixHours,
                                             std::string_view suffixMinutes, std::string_view suffixSeconds) {
    // Whole units of the largest unit exceeded, plus one when whole smaller units remain.
    const auto label = [left](auto unit, std::string_view suffix) {
        std::int64_t count = left / unit;
        // A rest under one second does not count: 90 s reads 2 minutes, but 60.5 s reads 1.
        if (left % unit >= seconds(1)) ++count;
        return std::to_string(count) + std::string(suffix);
    };
    // Strictly greater, so exactly one day falls to the hours and reads 24, and exactly one hour
    // reads 60 minutes.
    if (left > days(1)) return label(days(1), suffixDays);
    if (left > hours(1)) return label(hours(1), suffixHours);
    if (left > minutes(1)) return label(minutes(1), suffixMinutes);
    // Seconds are cut, not raised: 1.9 s reads 1. At exactly 1 s or below, negative spans
    // included, the text is empty.
    if (left > seconds(1)) return std::to_string(left / seconds(1)) + std::string(suffixSeconds);
    return {};
}

std::string TimeUtils::CountdownDisplayValue(double secondsLeft, std::string_view suffixDays,
                                             std::string_view suffixHours, std::string_view suffixMinutes,
                                             std::string_view suffixSeconds) {
    return CountdownDisplayValue(FromSeconds(secondsLeft), suffixDays, suffixHours, suffixMinutes, suffixSeconds);
}

}  // namespace Tierfall
