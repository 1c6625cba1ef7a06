/*
 * Drives timers through the time system and checks when their events fire, what their readings say
 * and how long the system holds them. Start hands a timer to the system and physics steps then
 * advance it, so SetUp registers the system and runs one frame before anything is stepped. The
 * system's list changes at a later step, not inside Start or Stop, which is why tests step once
 * more before they look at Timers(). The last test removes the system to see a timer manage
 * without it.
 */
#include "game/frame/Timer.h"

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/frame/ServiceLocator.h"
#include "game/frame/TimeSystem.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace TovPackages::TimerUtils;

namespace {

class TimerTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        system = Ostrel::ServiceLocator::AddSystem<TimeSystem>();
        Frames(1);  // the system's first frame; physics steps reach it from now on
    }
    // One physics step of `seconds`, on its own.
    void Step(float seconds = 0.02f, int count = 1) {
        // The length stays set in engine::Time, so every call sets it again: a plain Step() after
        // Step(0.5f, 5) goes back to 0.02 s.
        engine::Time::SetFixedDeltaTime(seconds);
        for (int i = 0; i < count; ++i) world->FixedStep();
    }

    testsupport::ScopedDataFolder data;  // the system counts a session in the preference store
    TimeSystem* system = nullptr;
};

TEST_F(TimerTest, LoopingTimerReportsAtMostOneLoopPerUpdate) {
    // 0.5 and 0.75 are exact in binary, so the times need no tolerance. Past() runs on across
    // loops instead of wrapping: 1.0 s holds one whole 0.75 s, 1.5 s holds two and 2.5 s holds
    // three.
    auto timer = std::make_shared<Timer>(0.75f, 0.0f, true);
    std::vector<float> loopsAt;
    timer->Looped.Add([&loopsAt](Timer& t) { loopsAt.push_back(t.Past()); });
    timer->Start();
    Step(0.5f, 5);
    // 2.0 s is past two whole loops, but the second was already reported at 1.5 s.
    EXPECT_EQ(loopsAt, (std::vector<float>{1.0f, 1.5f, 2.5f}));
    EXPECT_EQ(timer->TickCount(), 5);
    EXPECT_TRUE(timer->IsRunning());
}

TEST_F(TimerTest, TimerStopsOnceOverAndTheSystemLetsGoOfIt) {
    auto timer = std::make_shared<Timer>(0.05f, 0.0f, false);
    int stopped = 0, ticks = 0;
    timer->Stopped.Add([&stopped](Timer&) { ++stopped; });
    timer->Ticked.Add([&ticks](Timer&) { ++ticks; });
    timer->Start();
    std::weak_ptr<Timer> watch = timer;
    timer.reset();  // a running timer is held by the system

    Step(0.02f, 2);
    ASSERT_FALSE(watch.expired());
    EXPECT_NEAR(watch.lock()->Past(), 0.04f, 1e-6f);
    // The third step brings 0.06 s, past the 0.05 s duration: the timer ticks, stops and puts its
    // readings back to zero. The system still holds it until the next step.
    Step();
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(ticks, 3);
    ASSERT_FALSE(watch.expired());
    EXPECT_FALSE(watch.lock()->IsRunning());
    EXPECT_EQ(watch.lock()->Past(), 0.0f);
    EXPECT_EQ(watch.lock()->TickCount(), 0);
    Step();
    EXPECT_TRUE(system->Timers().empty());
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(stopped, 1);
}

TEST_F(TimerTest, StartingTwiceBeforeAStepRegistersOnce) {
    auto timer = std::make_shared<Timer>(1.0f, 0.0f, false);
    int started = 0;
    timer->Started.Add([&started](Timer&) { ++started; });
    timer->Start();
    timer->Start();
    Step();
    // Both calls raise Started, yet one step adds only 0.02 s; a double registration would have
    // advanced the timer to 0.04 s.
    EXPECT_EQ(started, 2);
    EXPECT_EQ(system->Timers().size(), 1u);
    EXPECT_NEAR(timer->Past(), 0.02f, 1e-6f);
}

TEST_F(TimerTest, StoppingAndStartingWithinOneStepLeavesOneRegistration) {
    // Restarted from its own Stopped event: the queued removal must not drop the running timer.
    auto repeating = std::make_shared<Timer>(0.04f, 0.0f, false);
    int ends = 0;
    repeating->Stopped.Add([&ends](Timer& t) {
        if (++ends < 3) t.Start();
    });
    repeating->Start();
    Step(0.02f, 3);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(repeating->IsRunning());
    EXPECT_NEAR(repeating->Past(), 0.02f, 1e-6f);
    // The timer ends at steps 2, 4 and 6 of the eight. The third end does not restart it, so the
    // last two steps find it stopped.
    Step(0.02f, 5);
    EXPECT_EQ(ends, 3);

    // Started and stopped before any step: it never comes in.
    auto brief = std::make_shared<Timer>(1.0f, 0.0f, false);
    brief->Start();
    brief->Stop();
    Step(0.02f, 2);
    EXPECT_TRUE(system->Timers().empty());
}

TEST_F(TimerTest, PausedTimerKeepsItsProgressAndItsRegistration) {
    auto timer = std::make_shared<Timer>(1.0f, 0.0f, false);
    int paused = 0, resumed = 0;
    timer->Paused.Add([&paused](Timer&) { ++paused; });
    timer->Resumed.Add([&resumed](Timer&) { ++resumed; });
    timer->Start();
    Step(0.02f, 2);
    timer->SetIsRunning(false);
    // Asking for the state it is already in raises no second Paused.
    timer->SetIsRunning(false);
    Step(0.02f, 3);
    EXPECT_NEAR(timer->Past(), 0.04f, 1e-6f);
    EXPECT_EQ(system->Timers().size(), 1u);
    timer->SetIsRunning(true);
    Step();
    EXPECT_NEAR(timer->Past(), 0.06f, 1e-6f);
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(resumed, 1);
}

TEST_F(TimerTest, RestartingALoopingTimerCountsItsLoopsAfresh) {
    auto timer = std::make_shared<Timer>(0.04f, 0.0f, true);
    int loops = 0;
    timer->Looped.Add([&loops](Timer&) { ++loops; });
    timer->Start();
    Step(0.02f, 4);
    EXPECT_EQ(loops, 2);
    // Start clears the loop count as well as the time. With the old count of 2 kept, the loop
    // reached 0.04 s after the restart would look already reported.
    timer->Start();
    Step(0.02f, 2);
    EXPECT_EQ(loops, 3);  // a full period after the restart
    EXPECT_EQ(timer->LoopCount(), 1);
}

TEST_F(TimerTest, ProgressReadingsAndDurations) {
    auto timer = std::make_shared<Timer>(0.1f, 0.0f, false);
    timer->Start(0.0f);  // keeps its own duration
    EXPECT_EQ(timer->Duration(), 0.1f);
    Step(0.025f, 2);
    EXPECT_NEAR(timer->PastNormalized(), 0.5f, 1e-6f);
    EXPECT_NEAR(timer->LeftNormalized(), 0.5f, 1e-6f);
    EXPECT_NEAR(timer->Left(), 0.05f, 1e-6f);
    EXPECT_FALSE(timer->IsOver());
    timer->Start(2.0f);  // a positive duration replaces it
    EXPECT_EQ(timer->Duration(), 2.0f);
    EXPECT_EQ(timer->Past(), 0.0f);

    Timer zero;  // a zero duration is over from the start, and reads full rather than undefined
    EXPECT_TRUE(zero.IsOver());
    EXPECT_EQ(zero.PastNormalized(), 1.0f);
    EXPECT_EQ(zero.LeftNormalized(), 0.0f);
}

TEST_F(TimerTest, LoopingTimerOfZeroDurationLoopsAtEveryUpdate) {
    auto timer = std::make_shared<Timer>(0.0f, 0.0f, true);
    int loops = 0;
    timer->Looped.Add([&loops](Timer&) { ++loops; });
    timer->Start();
    Step(0.02f, 4);
    // A zero period is complete at any time, so the limit of one loop per update decides the
    // count: four steps, four loops.
    EXPECT_EQ(loops, 4);
}

TEST_F(TimerTest, DisposeSilencesTheTimerAndTakesItOutOfTheSystem) {
    auto timer = std::make_shared<Timer>(1.0f, 0.0f, false);
    int events = 0;
    // One counter sits on all six lists, so a stray event of any kind shows up in the total.
    for (TimeEventList* event :
         {&timer->Started, &timer->Ticked, &timer->Paused, &timer->Resumed, &timer->Looped, &timer->Stopped})
        event->Add([&events](Timer&) { ++events; });
    timer->Start();
    Step();
    EXPECT_EQ(events, 2);  // started, ticked
    timer->Dispose();
    EXPECT_FALSE(timer->IsRunning());
    timer->SetIsRunning(true);
    timer->Stop();
    Step();
    EXPECT_EQ(events, 2);
    EXPECT_TRUE(system->Timers().empty());
}

TEST_F(TimerTest, AnEventMayDropTheLastOwnerAndRemoveOtherCallbacks) {
    auto timer = std::make_shared<Timer>(1.0f, 0.0f, false);
    Timer* raw = timer.get();
    int later = 0;
    int laterId = 0;
    // laterId is captured by reference because it gets its value only after this callback is
    // added. This one runs first, and removing the second while the event is being raised must
    // keep it from being called.
    raw->Resumed.Add([&timer, &laterId](Timer& t) {
        t.Resumed.Remove(laterId);
        timer.reset();  // the timer is not registered, so this was its only owner
    });
    laterId = raw->Resumed.Add([&later](Timer&) { ++later; });
    // Called through raw, since the callback empties timer while this call is still under way.
    raw->SetIsRunning(true);  // must not touch freed memory
    EXPECT_FALSE(timer);
    EXPECT_EQ(later, 0);
}

TEST_F(TimerTest, StartingWithoutATimeSystemIsLoggedAndHarmless) {
    Ostrel::ServiceLocator::RemoveSystem<TimeSystem>();
    engine::LogCapture log;
    auto timer = std::make_shared<Timer>(0.04f, 0.0f, false);
    timer->Start();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no TimeSystem"));
    Frames(10);
    EXPECT_EQ(timer->Past(), 0.0f);
    timer->Stop();
    EXPECT_FALSE(timer->IsRunning());
}

}  // namespace
