#include "game/frame/TimeSystem.h"

#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <climits>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "support/ScopedLanguage.h"
#include "support/ScopedTimeZone.h"
#include "support/TempFolder.h"

using namespace std::chrono;
using engine::PlayerPrefs;
using Tierfall::TimeUtils;
using TovPackages::TimerUtils::TimeSystem;

namespace {

TimeUtils::DateTime UtcMoment(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
    return TimeUtils::DateTime{sys_days{year{y} / month{mo} / day{d}}} + hours(h) + minutes(mi) + seconds(s);
}

TimeUtils::TimeSpan Span(double seconds) { return TimeUtils::FromSeconds(seconds); }

struct Counters {
    int day, daily, session;
    bool operator==(const Counters&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Counters& c) {
    return out << "{day " << c.day << ", daily " << c.daily << ", session " << c.session << "}";
}

Counters Read() { return {TimeSystem::DayCount(), TimeSystem::DailySessionCount(), TimeSystem::SessionCount()}; }

// Each launch is a fresh process as far as the game can tell: a new world, the store read back from its file,
// the device clock at a chosen moment. The zone is fixed three hours east of UTC, so that local and UTC
// dates differ in the evening.
class TimeSystemTest : public ::testing::Test {
protected:
    ~TimeSystemTest() override { TimeUtils::ClearNowOverride(); }

    Counters LaunchAt(TimeUtils::DateTime utcNow) {
        _world.reset();
        PlayerPrefs::Reload();
        TimeUtils::SetNowOverride(utcNow);
        _world = std::make_unique<engine::World>();
        engine::GameObject::Create("TimeSystem")->AddComponent<TimeSystem>();
        return Read();
    }

    testsupport::ScopedTimeZone _zone{"UTC-3"};
    testsupport::ScopedDataFolder _data;
    std::unique_ptr<engine::World> _world = std::make_unique<engine::World>();
};

TEST_F(TimeSystemTest, IntervalsNeverGoNegativeAndExpiryIncludesTheEndItself) {
    const auto start = UtcMoment(2024, 6, 10, 12);
    EXPECT_EQ(TimeSystem::GetInterval(start, start + minutes(5)), minutes(5));
    EXPECT_EQ(TimeSystem::GetInterval(start + minutes(5), start), TimeUtils::TimeSpan::zero());
    EXPECT_DOUBLE_EQ(TimeSystem::GetIntervalSeconds(start, start + milliseconds(1500)), 1.5);
    EXPECT_TRUE(TimeSystem::IsDelayExpired(start, start));
    EXPECT_TRUE(TimeSystem::IsDelayExpired(start + seconds(1), start));
    EXPECT_FALSE(TimeSystem::IsDelayExpired(start, start + seconds(1)));
}

TEST_F(TimeSystemTest, CountdownDisplayValueUsesTheSystemSuffixes) {
    testsupport::ScopedLanguage english(Tierfall::Strings::ENGLISH);  // the exact form's units come from the table
    TimeSystem* system = engine::GameObject::Create("T")->AddComponent<TimeSystem>();
    const auto start = UtcMoment(2024, 6, 10, 12);
    struct Case {
        double seconds;
        const char* coarse;
        const char* exact;
    };
    const Case cases[] = {
        {90 * 60.0, "2h", "1h 30m 0s"},
        {25 * 3600.0, "2days", "1d 1h 0m 0s"},
        {2 * 86400.0, "2days", "2d 0h 0m 0s"},
        {86400.0, "24h", "1d 0h 0m 0s"},
        {61.0, "2m", "1m 1s"},
        {0.5, "", ""},
        {-30.0, "", ""},  // the end is already past
    };
    for (const Case& c : cases) {
        const auto end = start + Span(c.seconds);
        EXPECT_EQ(system->GetCountdownDisplayValue(start, end, false), c.coarse) << c.seconds << " s";
        EXPECT_EQ(system->GetCountdownDisplayValue(start, end, true), c.exact) << c.seconds << " s";
    }
    system->suffixDays = "d";
    EXPECT_EQ(system->GetCountdownDisplayValue(start, start + hours(30), false), "2d");
}

TEST_F(TimeSystemTest, DaysAndSessionsAreCountedAcrossLaunches) {
    EXPECT_EQ(Read(), (Counters{1, 0, 0}));  // nothing stored yet: day count reads 1

    // Local time is UTC+3: 07:00 UTC is 10:00 local, 21:10 UTC is 00:10 of the next local day.
    EXPECT_EQ(LaunchAt(UtcMoment(2024, 6, 10, 7, 0)), (Counters{1, 1, 1}));
    EXPECT_EQ(LaunchAt(UtcMoment(2024, 6, 10, 20, 30)), (Counters{1, 2, 2}));  // same local date
    EXPECT_EQ(LaunchAt(UtcMoment(2024, 6, 10, 21, 10)), (Counters{2, 1, 3}));  // same UTC date, next local one
    EXPECT_EQ(LaunchAt(UtcMoment(2024, 6, 18, 9, 0)), (Counters{3, 1, 4}));    // a week away is one more day
    EXPECT_EQ(LaunchAt(UtcMoment(2024, 6, 18, 11, 0)), (Counters{3, 2, 5}));
}

TEST_F(TimeSystemTest, LastDayIsStoredAsAnAutomationDateWithAPoint) {
    LaunchAt(UtcMoment(2024, 6, 18, 9, 0));  // 12:00 local
    const std::string text = PlayerPrefs::GetString(TimeSystem::LAST_DAY_KEY);
    EXPECT_EQ(text, "45461.5");  // 45461 days after 1899-12-30, and half a day
}

TEST_F(TimeSystemTest, UnreadableLastDaysCountAsANewDay) {
    struct Case {
        const char* stored;
        bool newDay;
        bool warned;
    };
    // The launch below is on 2024-06-18 local; 45461 is that date.
    const Case cases[] = {
        {"", true, false},        {"0", true, false},      {"yesterday", true, true},
        {"nan", true, true},      {"1e300", true, true},   {"45461.25x", true, true},
        {"45460.9", true, false}, {"45461.75", false, false}, {"45461,75", false, false},
        {" 45461.1 ", false, false},
    };
    for (const Case& c : cases) {
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString(TimeSystem::LAST_DAY_KEY, c.stored);
        PlayerPrefs::SetInt(TimeSystem::DAY_COUNT_KEY, 5);
        PlayerPrefs::SetInt(TimeSystem::DAILY_SESSION_COUNT_KEY, 2);
        engine::LogCapture log;
        const Counters counters = LaunchAt(UtcMoment(2024, 6, 18, 9, 0));
        EXPECT_EQ(counters.day, c.newDay ? 6 : 5) << '"' << c.stored << '"';
        EXPECT_EQ(counters.daily, c.newDay ? 1 : 3) << '"' << c.stored << '"';
        EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Warning), c.warned ? 1 : 0) << '"' << c.stored << '"';
    }
}

TEST_F(TimeSystemTest, CountersStopAtTheTopOfTheirRange) {
    LaunchAt(UtcMoment(2024, 6, 10, 7, 0));
    PlayerPrefs::SetInt(TimeSystem::DAY_COUNT_KEY, INT_MAX);
    PlayerPrefs::SetInt(TimeSystem::SESSION_COUNT_KEY, INT_MAX);
    EXPECT_EQ(LaunchAt(UtcMoment(2024, 6, 12, 7, 0)), (Counters{INT_MAX, 1, INT_MAX}));
}

TEST_F(TimeSystemTest, ResetAndTheEditorDayCommand) {
    LaunchAt(UtcMoment(2024, 6, 10, 7, 0));
    LaunchAt(UtcMoment(2024, 6, 11, 7, 0));
    LaunchAt(UtcMoment(2024, 6, 11, 8, 0));
    ASSERT_EQ(Read(), (Counters{2, 2, 3}));

    TimeUtils::SetNowOverride(UtcMoment(2024, 6, 14, 7, 0));
    _world->FindObjectOfType<TimeSystem>()->ResetValues();
    EXPECT_EQ(Read(), (Counters{1, 1, 1}));
    EXPECT_EQ(LaunchAt(UtcMoment(2024, 6, 14, 9, 0)), (Counters{1, 2, 2}));  // the reset made today the last day

    TimeSystem::IncreaseDayCountEditor();
    EXPECT_EQ(Read(), (Counters{2, 0, 3}));
    PlayerPrefs::Reload();  // it is on disk
    EXPECT_EQ(Read(), (Counters{2, 0, 3}));
}

}  // namespace
