/*
 * Checks the time helpers: text for durations, rounding, the clock with its offset, timestamps,
 * ISO text, local dates, countdowns and waits. The injected clock, the offset and the unit
 * suffixes are static state of TimeUtils, so the fixture resets them around each test. Tests that
 * need a known moment inject one and move it by hand instead of sleeping. Tests of local time also
 * change the process-wide TZ variable, through a guard that restores it.
 */
#include "game/base/TimeUtils.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace std::chrono;
using Tierfall::RoundingMode;
using Tierfall::TimeType;
using Tierfall::TimeUtils;

namespace {

// Builds a UTC moment from calendar parts. The time of day is added as durations, so the last
// argument is a count of microseconds and not of milliseconds.
TimeUtils::DateTime Utc(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0, int us = 0) {
    return TimeUtils::DateTime{sys_days{year{y} / month{mo} / day{d}}} + hours(h) + minutes(mi) + seconds(s) +
           microseconds(us);
}

// Every test starts from the device clock with no offset and the default suffixes (an earlier test may have
// switched the interface language, which sets the suffixes too).
class TimeUtilsTest : public ::testing::Test {
protected:
    // The same reset runs at both ends: before a test against state left by others, and after it
    // so that nothing leaks into later ones.
    void SetUp() override { TearDown(); }
    void TearDown() override {
        TimeUtils::ClearNowOverride();
        TimeUtils::SetOffset(TimeUtils::TimeSpan{0});
        // One day and several days share a suffix here, so a test about the singular has to set
        // both itself.
        TimeUtils::DayLocalized = "d";
        TimeUtils::DaysLocalized = "d";
        TimeUtils::HourLocalized = "h";
        TimeUtils::MinLocalized = "m";
        TimeUtils::SecLocalized = "s";
    }
};

// Sets TZ for one test and puts the previous zone back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // The old value is copied into a string because the pointer from getenv may no longer be
        // valid once setenv has changed the variable.
        if (const char* old = std::getenv("TZ")) _old = old;
        setenv("TZ", zone, 1);
        // Changing the variable is not enough by itself; tzset makes the C library read the zone
        // again.
        tzset();
    }
    ~ScopedTimeZone() {
        if (_old) setenv("TZ", _old->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set at all. That differs from being set to an empty text, so the
    // destructor then removes the variable instead of writing one.
    std::optional<std::string> _old;
};

}  // namespace

TEST_F(TimeUtilsTest, DurationTextTable) {
    struct Case {
        double seconds;
        int maxTypes;
        const char* text;
    };
    // The text starts at the largest unit that is not zero, and maxTypes counts units from there,
    // zero ones included: 86400 with 2 gives "1d 0h". Whatever lies below the last unit is cut
    // off, not rounded, so 90001 s gives "1d 1h" and 59.9 s gives "59s". A maxTypes of 0 or -1
    // sets no limit.
    const Case cases[] = {
        {86400 + 3600 + 1, 2, "1d 1h"},
        {3725, 2, "1h 2m"},
        {59.9, 2, "59s"},
        {0, 2, "0s"},
        {0.999, 2, "0s"},
        {3600, 1, "1h"},
        {61, 3, "1m 1s"},
        {86400, 2, "1d 0h"},
        {2 * 86400 + 5, 0, "2d 0h 0m 5s"},
        {2 * 86400 + 5, -1, "2d 0h 0m 5s"},
        {90061, 4, "1d 1h 1m 1s"},
        {5 * 3600 + 59.999, 3, "5h 0m 59s"},
        {45, 1, "45s"},
        {400 * 86400.0, 2, "400d 0h"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeUtils::FormatTime(c.seconds, c.maxTypes), c.text) << c.seconds << " s, " << c.maxTypes;
    }
    EXPECT_EQ(TimeUtils::FormatTime(3725), "1h 2m");  // two units by default, also for whole seconds
}

TEST_F(TimeUtilsTest, DaySuffixIsSingularForExactlyOneDay) {
    // The leading space belongs to the suffix, since number and suffix are joined without one.
    TimeUtils::DayLocalized = " day";
    TimeUtils::DaysLocalized = " days";
    EXPECT_EQ(TimeUtils::FormatTime(86400.0 + 7200, 2), "1 day 2h");
    EXPECT_EQ(TimeUtils::FormatTime(2 * 86400.0, 1), "2 days");
}

TEST_F(TimeUtilsTest, RoundUsesEvenNeighbourForHalves) {
    struct Case {
        double value;
        RoundingMode mode;
        double expected;
    };
    // A half goes to the even neighbour on both sides of zero: 2.5 to 2, 3.5 to 4 and -2.5 to -2.
    // A mode outside the enum leaves the value as it is.
    const Case cases[] = {
        {2.5, RoundingMode::ROUND, 2},   {3.5, RoundingMode::ROUND, 4},  {-2.5, RoundingMode::ROUND, -2},
        {-3.5, RoundingMode::ROUND, -4}, {2.6, RoundingMode::ROUND, 3},  {-2.4, RoundingMode::ROUND, -2},
        {1.2, RoundingMode::CEIL, 2},    {-1.2, RoundingMode::CEIL, -1}, {1.8, RoundingMode::FLOOR, 1},
        {-1.2, RoundingMode::FLOOR, -2}, {1.7, static_cast<RoundingMode>(7), 1.7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeUtils::Round(c.value, c.mode), c.expected) << c.value << " mode " << static_cast<int>(c.mode);
    }
}

TEST_F(TimeUtilsTest, RoundingUpCarriesIntoLargerUnits) {
    const std::vector<TimeType> dayHour = {TimeType::DAY, TimeType::HOUR};
    const auto almostDay = duration_cast<TimeUtils::TimeSpan>(hours(23) + minutes(30));
    // Rounding happens in the smallest listed unit before the split into units. 23.5 hours become
    // 24 hours and then 1 day 0 hours; rounding the hour part after the split would give 24 hours
    // and no day. Rounded down, the day part is zero and is left out.
    EXPECT_EQ(TimeUtils::GetLocalizedTimeWithTypes(almostDay, dayHour, 0, RoundingMode::CEIL), "1d 0h");
    EXPECT_EQ(TimeUtils::GetLocalizedTimeWithTypes(almostDay, dayHour, 0, RoundingMode::FLOOR), "23h");

    const std::vector<TimeType> minSec = {TimeType::MIN, TimeType::SEC};
    EXPECT_EQ(TimeUtils::GetLocalizedTimeWithTypes(TimeUtils::FromSeconds(59.5), minSec, 0, RoundingMode::ROUND),
              "1m 0s");
    // 58.5 goes to the even 58, while 59.5 above goes to 60 and so carries into a minute.
    EXPECT_EQ(TimeUtils::GetLocalizedTimeWithTypes(TimeUtils::FromSeconds(58.5), minSec, 0, RoundingMode::ROUND),
              "58s");
    EXPECT_EQ(TimeUtils::GetLocalizedTimeWithTypes(almostDay, {}, 0, RoundingMode::FLOOR), "");
}

TEST_F(TimeUtilsTest, BadDurationsAreLoggedAndClamped) {
    // The capture has to exist before the calls whose warnings it is asked about.
    engine::LogCapture capture;
    EXPECT_EQ(TimeUtils::FormatTime(std::nan("")), "0s");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "not a number"));
    // The clamped figure itself is left open here; the text must exist and the warning must be
    // logged.
    EXPECT_FALSE(TimeUtils::FormatTime(1e300).empty());
    EXPECT_FALSE(TimeUtils::FormatTime(-std::numeric_limits<double>::infinity()).empty());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "out of range"));
}

TEST_F(TimeUtilsTest, SpanFormatStringFillsDaysHoursMinutesSeconds) {
    const auto span = duration_cast<TimeUtils::TimeSpan>(days(1) + hours(2) + minutes(3) + seconds(4));
    EXPECT_EQ(TimeUtils::FormatTime(span, "{0}d {1:00}:{2:00}:{3:00}"), "1d 02:03:04");
    // The numbers stand for days, hours, minutes and seconds in that order. D3 pads to three
    // digits, and doubled braces print as single ones and are not filled in.
    EXPECT_EQ(TimeUtils::FormatTime(span, "{3:D3} {{0}}"), "004 {0}");

    engine::LogCapture capture;
    // There is no part number 4, and the second brace is never closed. Both stay in the text as
    // written, and each logs one warning.
    EXPECT_EQ(TimeUtils::FormatTime(span, "{4}h {1"), "{4}h {1");
    EXPECT_EQ(capture.CountAtLevel(engine::LogLevel::Warning), 2);
}

TEST_F(TimeUtilsTest, OffsetRaisesTheChangeOnlyWhenItDiffers) {
    std::vector<TimeUtils::TimeSpan> changes;
    const int id = TimeUtils::AddOffsetChangedListener([&](TimeUtils::TimeSpan change) { changes.push_back(change); });
    // Listeners receive the new offset minus the old one. Going from 0 to 2 hours reports 2 hours,
    // repeating 2 hours reports nothing, and going to 30 minutes reports -90 minutes.
    TimeUtils::SetOffset(duration_cast<TimeUtils::TimeSpan>(hours(2)));
    TimeUtils::SetOffset(duration_cast<TimeUtils::TimeSpan>(hours(2)));
    TimeUtils::SetOffset(duration_cast<TimeUtils::TimeSpan>(minutes(30)));
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0], hours(2));
    EXPECT_EQ(changes[1], -minutes(90));

    TimeUtils::RemoveOffsetChangedListener(id);
    TimeUtils::SetOffset(TimeUtils::TimeSpan{0});
    EXPECT_EQ(changes.size(), 2u);

    TimeUtils::SetOffset(TimeUtils::FromSeconds(-1.5));
    // The half second is cut toward zero, giving -1 and not -2.
    EXPECT_EQ(TimeUtils::SecondsOffset(), -1);
}

TEST_F(TimeUtilsTest, NowIsTheInjectedClockPlusOffset) {
    const auto moment = Utc(2023, 11, 14, 22, 13, 20, 250000);
    TimeUtils::SetNowOverride(moment);
    EXPECT_EQ(TimeUtils::Now(), moment);
    // The moment lies a quarter of a second past 1700000000. The whole-second forms drop that
    // quarter, while the double and millisecond forms below keep it.
    EXPECT_EQ(TimeUtils::Timestamp(), 1700000000);
    EXPECT_EQ(TimeUtils::TimeStamp(), 1700000000);
    EXPECT_EQ(TimeUtils::TimeStampD(), 1700000000.0);
    EXPECT_DOUBLE_EQ(TimeUtils::TimestampDouble(), 1700000000.25);
    EXPECT_EQ(TimeUtils::TimestampMilliseconds(), 1700000000250);

    // The offset applies on top of the injected clock as well, so one day more shows up in the
    // timestamp.
    TimeUtils::SetOffset(duration_cast<TimeUtils::TimeSpan>(days(1)));
    EXPECT_EQ(TimeUtils::Timestamp(), 1700000000 + TimeUtils::SecondsInADay);
}

TEST_F(TimeUtilsTest, TimestampsTruncateTowardZero) {
    const auto beforeEpoch = TimeUtils::Epoch - milliseconds(1500);
    // 1.5 s before the epoch becomes -1. Rounding down would give -2, so the direction shows only
    // for moments before the epoch.
    EXPECT_EQ(TimeUtils::GetTimestamp(beforeEpoch), -1);
    EXPECT_EQ(TimeUtils::GetTimestampMilliseconds(beforeEpoch), -1500);
    EXPECT_DOUBLE_EQ(TimeUtils::GetTimestampDouble(beforeEpoch), -1.5);
}

TEST_F(TimeUtilsTest, TimestampsRoundTripThroughDates) {
    // The values include one more than a day before the epoch and one too large for a signed
    // 32-bit count of seconds.
    for (std::int64_t ts : {std::int64_t{0}, std::int64_t{1}, std::int64_t{-86401}, std::int64_t{1700000000},
                            std::int64_t{4102444800}}) {
        EXPECT_EQ(TimeUtils::GetTimestamp(TimeUtils::GetDateTime(static_cast<double>(ts))), ts);
        EXPECT_EQ(TimeUtils::ToUtcDateTime(static_cast<double>(ts)), TimeUtils::GetDateTime(static_cast<double>(ts)));
    }
    EXPECT_EQ(TimeUtils::GetDateTime(1.25), TimeUtils::Epoch + milliseconds(1250));
}

TEST_F(TimeUtilsTest, IsoTextRoundTrips) {
    // Besides ordinary moments these cover a leap day, a fraction of one microsecond before the
    // epoch, a year below zero and a year of five digits.
    const TimeUtils::DateTime moments[] = {
        TimeUtils::Epoch,
        Utc(2023, 11, 14, 22, 13, 20),
        Utc(2024, 2, 29, 23, 59, 59, 500000),
        Utc(1969, 12, 31, 23, 59, 59, 1),
        Utc(-44, 3, 15, 12),
        Utc(12345, 6, 7, 8, 9, 10),
    };
    for (const auto& moment : moments) {
        const std::string text = TimeUtils::ToIsoString(moment);
        const auto back = TimeUtils::ParseIsoString(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(*back, moment) << text;
    }
    EXPECT_EQ(TimeUtils::ToIsoString(Utc(2023, 11, 14, 22, 13, 20)), "2023-11-14T22:13:20Z");
    // The fraction appears when it is not zero and then takes six digits; the whole second above
    // is written without one.
    EXPECT_EQ(TimeUtils::ToIsoString(Utc(2024, 2, 29, 23, 59, 59, 500000)), "2024-02-29T23:59:59.500000Z");
    EXPECT_EQ(TimeUtils::ToIsoString(Utc(-44, 3, 15, 12)), "-0044-03-15T12:00:00Z");
}

TEST_F(TimeUtilsTest, IsoTextAcceptsZonesAndRejectsMalformedText) {
    // The zone's offset is taken off to reach UTC: 19:05 at two hours east is 17:05.
    EXPECT_EQ(TimeUtils::ParseIsoString("2024-03-09T19:05:00+02:00"), Utc(2024, 3, 9, 17, 5));
    // Digits past the sixth are cut. Rounding would give 123457 here.
    EXPECT_EQ(TimeUtils::ParseIsoString("2024-03-09T17:05:00.123456789Z"), Utc(2024, 3, 9, 17, 5, 0, 123456));
    EXPECT_EQ(TimeUtils::ParseIsoString("2024-03-09 17:05:00.5Z"), Utc(2024, 3, 9, 17, 5, 0, 500000));

    // Among these are fields out of range, a 29 February outside a leap year, hour 24, a missing
    // zone, text after the zone, a point without digits, fields with too few digits and a comma as
    // the decimal sign.
    for (const char* bad : {"", "0", "45000.5", "2024-13-01T00:00:00Z", "2024-02-30T00:00:00Z",
                            "2023-02-29T00:00:00Z", "2024-01-01T24:00:00Z", "2024-01-01T00:60:00Z",
                            "2024-01-01T00:00:00", "2024-01-01T00:00:00Zjunk", "2024-01-01T00:00:00.Z",
                            "2024-1-01T00:00:00Z", "2024-01-01T00:00:00+2:00", "+123-01-01T00:00:00Z",
                            "2024-01-01T00:00:00,5Z"}) {
        EXPECT_FALSE(TimeUtils::ParseIsoString(bad).has_value()) << bad;
    }
}

TEST_F(TimeUtilsTest, LocalTimeFollowsTheDeviceZone) {
    ScopedTimeZone zone("UTC-3");  // POSIX sign: three hours east of UTC
    const std::int64_t ts = TimeUtils::GetTimestamp(Utc(2024, 1, 1, 22, 30));
    const auto local = TimeUtils::ToDateTime(ts);
    // Local and UTC moments are different types, so their distances from the epoch are compared:
    // 22:30 UTC has to read as 01:30 on the next day.
    EXPECT_EQ(local.time_since_epoch(), (Utc(2024, 1, 2, 1, 30) - TimeUtils::Epoch));
    EXPECT_EQ(TimeUtils::GetTime(static_cast<std::int32_t>(ts)), local);
    EXPECT_EQ(TimeUtils::LocalDate(Utc(2024, 1, 1, 22, 30)), year{2024} / month{1} / day{2});
    // 20:59 UTC is 23:59 local, the last minute before the date changes at 21:00 UTC.
    EXPECT_EQ(TimeUtils::LocalDate(Utc(2024, 1, 1, 20, 59)), year{2024} / month{1} / day{1});
}

TEST_F(TimeUtilsTest, SecondsUntilDayCountsFromTheTimeOfDay) {
    const auto morning = Utc(2024, 5, 1, 10, 0, 30, 500000);  // 36030.5 s after midnight
    // 86400 - 36030.5 leaves 50369.5, cut to 50369. Day 0 means the midnight already passed, so
    // its result is negative and is also cut toward zero.
    EXPECT_EQ(TimeUtils::GetSecondsUntilDay(morning, 1), 50369);
    EXPECT_EQ(TimeUtils::GetSecondsUntilDay(morning, 2), 50369 + 86400);
    EXPECT_EQ(TimeUtils::GetSecondsUntilDay(morning, 0), -36030);
    EXPECT_EQ(TimeUtils::GetSecondsUntilDay(TimeUtils::LocalDateTime{morning.time_since_epoch()}, 1), 50369);
}

TEST_F(TimeUtilsTest, CountdownDisplayValueTable) {
    struct Case {
        double seconds;
        const char* text;
    };
    // A unit is used once the time is longer than one of it, and days, hours and minutes are
    // rounded up: 86400 s is still "24h", but 86401 s is "2days". Seconds are cut instead, so 1.5
    // gives "1s". One second or less gives an empty text.
    const Case cases[] = {
        {90 * 60, "2h"},        {25 * 3600, "2days"}, {2 * 86400, "2days"}, {86400, "24h"},
        {86400 + 1, "2days"},   {0.5, ""},            {1, ""},              {1.5, "1s"},
        {60, "60s"},            {61, "2m"},           {3600, "60m"},        {3601, "2h"},
        {3 * 86400 - 1, "3days"}, {-5, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeUtils::CountdownDisplayValue(c.seconds, "days", "h", "m", "s"), c.text) << c.seconds << " s";
    }
    EXPECT_EQ(TimeUtils::CountdownDisplayValue(duration_cast<TimeUtils::TimeSpan>(minutes(90)), "d", "H", "M", "S"),
              "2H");
}

TEST_F(TimeUtilsTest, RealSecondsWaitFollowsTheClock) {
    const auto start = Utc(2024, 5, 1, 12);
    TimeUtils::SetNowOverride(start);
    // The wait is measured on the TimeUtils clock, so moving the injected moment is enough to end
    // it. It is over at exactly 2 s, not just after.
    const TimeUtils::RealSecondsWait wait = TimeUtils::WaitForRealSeconds(2.0);
    EXPECT_TRUE(wait.KeepWaiting());
    TimeUtils::SetNowOverride(start + milliseconds(1999));
    EXPECT_TRUE(wait.KeepWaiting());
    TimeUtils::SetNowOverride(start + seconds(2));
    EXPECT_FALSE(wait.KeepWaiting());
}

TEST_F(TimeUtilsTest, NextLocalMidnightIsTheStartOfTheNextLocalDay) {
    // The zone has to be in place before the calls, because the same UTC moment has a different
    // coming midnight in another zone.
    ScopedTimeZone zone("UTC-3");
    // 01:30 local on 2 January: the coming midnight is 3 January 00:00 local, 21:00 UTC the day before.
    EXPECT_EQ(TimeUtils::NextLocalMidnight(Utc(2024, 1, 1, 22, 30)), Utc(2024, 1, 2, 21, 0));
    // Exactly at local midnight, the coming one is a whole day later.
    EXPECT_EQ(TimeUtils::NextLocalMidnight(Utc(2024, 1, 2, 21, 0)), Utc(2024, 1, 3, 21, 0));
}
