/*
 * Plays a countdown through several simulated launches and checks that its end date and waiting
 * flag carry over in the preference store. LaunchAt replaces the world, reloads the store, fixes
 * the date and wakes a fresh countdown whose events are counted. Two clocks are at work: the date
 * override decides how much time is left, while Frames advances game time so that the countdown
 * looks at that date again. The tests therefore move the date first and run frames after it.
 */
#include "game/frame/UICountdown.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/frame/ServiceLocator.h"
#include "game/frame/TimeSystem.h"
#include "support/TempFolder.h"

using namespace std::chrono;
using engine::PlayerPrefs;
using Tierfall::TimeUtils;
using TovPackages::TimerUtils::TimeSystem;
using TovPackages::TimerUtils::UICountdown;

namespace {

const TimeUtils::DateTime T0 = TimeUtils::DateTime{sys_days{year{2024} / 3 / 9}} + hours(17);
// The end date is saved as a string under this key, and the waiting flag under the same key with
// "_waitForDelay" added.
constexpr const char* KEY = "SpinningWheel";

// Each launch is a new world with the preference store read back from its file and the clock at a chosen moment.
class UICountdownTest : public ::testing::Test {
protected:
    ~UICountdownTest() override {
        _world.reset();
        TimeUtils::ClearNowOverride();
    }

    // The object stays inactive until the key, the label and both listeners are set, so events
    // raised while the countdown wakes are counted too. Both counters restart at zero, so they
    // cover one launch only. Pointers from an earlier launch die with its world.
    UICountdown* LaunchAt(TimeUtils::DateTime now, const std::string& key = KEY) {
        _world.reset();
        PlayerPrefs::Reload();
        TimeUtils::SetNowOverride(now);
        _world = std::make_unique<engine::World>();
        Ostrel::ServiceLocator::AddSystem<TimeSystem>();
        engine::GameObject* go = engine::GameObject::Create("Countdown");
        go->SetActive(false);
        label = go->AddComponent<engine::Text>();
        label->SetText("Free spin");
        auto* countdown = go->AddComponent<UICountdown>();
        countdown->_buttonKey = key;
        countdown->_countdownDisplayText = label;
        started = ended = 0;
        countdown->OnCountDownStarted.Add([this] { ++started; });
        countdown->OnCountdownEnded.Add([this] { ++ended; });
        go->SetActive(true);
        return countdown;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) _world->Frame();
    }

    testsupport::ScopedDataFolder _data;
    std::unique_ptr<engine::World> _world;
    engine::Text* label = nullptr;
    int started = 0, ended = 0;
};

TEST_F(UICountdownTest, ResumesAfterARestartAndEndsOnceWhenTheDateIsReached) {
    UICountdown* countdown = LaunchAt(T0);
    EXPECT_EQ(label->GetText(), "Free spin");
    EXPECT_FALSE(countdown->IsCountdownRunning());
    // The end is T0 + 120 s, so a launch at T0 + 60 s shows 60 s, the date T0 + 90 s shows 30 s,
    // and T0 + 121 s is past the end.
    countdown->AddMinutes(2);
    countdown->StartCountdown();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(label->GetText(), TimeUtils::FormatTime(120.0, 3));

    countdown = LaunchAt(T0 + seconds(60));
    EXPECT_EQ(started, 1) << "resumed from the saved end date";
    EXPECT_TRUE(countdown->IsCountdownRunning());
    EXPECT_EQ(countdown->EndDate(), T0 + minutes(2));
    EXPECT_EQ(label->GetText(), TimeUtils::FormatTime(60.0, 3));
    EXPECT_EQ(countdown->IdleText(), "Free spin");

    TimeUtils::SetNowOverride(T0 + seconds(90));
    Frames(70);  // the label refreshes every second of game time
    EXPECT_EQ(label->GetText(), TimeUtils::FormatTime(30.0, 3));
    EXPECT_EQ(ended, 0);

    TimeUtils::SetNowOverride(T0 + seconds(121));
    Frames(70);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(label->GetText(), "Free spin");
    countdown->StartCountdown();  // a second start must not double the end step
    countdown->SetEndDate(T0 + seconds(125));
    countdown->StartCountdown();
    // Clears whatever the two starts raised, so that the count below covers only the end at T0 +
    // 125 s.
    ended = 0;
    TimeUtils::SetNowOverride(T0 + seconds(130));
    Frames(130);
    EXPECT_EQ(ended, 1);
}

TEST_F(UICountdownTest, DatePassedWhileWaitingResetsAtTheNextLaunch) {
    UICountdown* countdown = LaunchAt(T0);
    countdown->AddHours(1);
    countdown->StartCountdown();
    EXPECT_EQ(PlayerPrefs::GetInt(std::string(KEY) + "_waitForDelay"), 1);

    countdown = LaunchAt(T0 + hours(3));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(countdown->WaitForDelayExpired());
    EXPECT_EQ(PlayerPrefs::GetInt(std::string(KEY) + "_waitForDelay"), 1 - 1);
    // The reset moves the end date to the moment of the launch; it does not keep the missed T0 + 1
    // h.
    EXPECT_EQ(countdown->EndDate(), T0 + hours(3));
    EXPECT_EQ(label->GetText(), "Free spin");

    LaunchAt(T0 + hours(4));
    EXPECT_EQ(ended, 0) << "reset once only";
}

TEST_F(UICountdownTest, BrokenSavesAreLoggedAndLeaveTheLabelIdle) {
    LaunchAt(T0);
    PlayerPrefs::SetString(KEY, "next tuesday");
    PlayerPrefs::SetInt(std::string(KEY) + "_waitForDelay", 1);
    // Opened after the first launch, so it holds only what the launches with bad settings log.
    engine::LogCapture log;
    UICountdown* countdown = LaunchAt(T0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "is not a date"));
    EXPECT_EQ(started + ended, 0);
    EXPECT_EQ(label->GetText(), "Free spin");
    EXPECT_FALSE(countdown->IsCountdownRunning());

    LaunchAt(T0, "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "You need to specify a buttonName for the save"));
}

}  // namespace
