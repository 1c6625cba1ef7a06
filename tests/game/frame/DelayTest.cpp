/*
 * Runs delay components against a real TimeSystem and checks when they fire, in what order, and
 * what they leave behind. Callbacks write into the fixture's calls and ticks, and the tests
 * advance game time and compare those records. The system's timer list shows whether a finished or
 * destroyed delay has let go of its timer.
 */
#include "game/frame/Delay.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/frame/DelayEvent.h"
#include "game/frame/DelayObjectActivation.h"
#include "game/frame/ServiceLocator.h"
#include "game/frame/TimeSystem.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace TovPackages::TimerUtils;
using engine::GameObject;

namespace {

class DelayTest : public testing_support::EngineFixture {
protected:
    DelayTest() { system = Ostrel::ServiceLocator::AddSystem<TimeSystem>(); }

    // A DelayEvent of 0.1 s that notes its end event, its DelayEnded and its ticks.
    DelayEvent* MakeDelayEvent(bool atStart) {
        // Configured before any frame runs, so a delay made with atStart true counts down without
        // a StartCountdown call from the test.
        auto* delay = GameObject::Create("Delay")->AddComponent<DelayEvent>();
        delay->_delay = 0.1f;
        delay->_atStart = atStart;
        delay->_endEvent = [this] { calls.push_back("end event"); };
        delay->DelayEnded.Add([this](Timer&) { calls.push_back("ended"); });
        delay->DelayTicked.Add([this](Timer&) { ++ticks; });
        return delay;
    }

    testsupport::ScopedDataFolder data;
    TimeSystem* system = nullptr;
    std::vector<std::string> calls;
    int ticks = 0;
};

TEST_F(DelayTest, DelayEventRaisesItsEventThenDelayEndedOnceTheDelayHasPassed) {
    MakeDelayEvent(true);
    // 0.06 s of the 0.1 s delay: long enough for ticks, too short for the end.
    Seconds(0.06);
    EXPECT_TRUE(calls.empty());
    EXPECT_GT(ticks, 0);
    Seconds(0.2);
    EXPECT_EQ(calls, (std::vector<std::string>{"end event", "ended"}));
    const int ticksAtEnd = ticks;
    Seconds(0.2);
    EXPECT_EQ(ticks, ticksAtEnd);
    EXPECT_TRUE(system->Timers().empty());
}

TEST_F(DelayTest, WithoutAtStartNothingRunsUntilStarted) {
    DelayEvent* delay = MakeDelayEvent(false);
    Seconds(0.3);
    EXPECT_TRUE(calls.empty());
    // No timer exists until the first start, so callers of GetTimer must expect null.
    EXPECT_EQ(delay->GetTimer(), nullptr);
    delay->StartCountdown();
    Seconds(0.2);
    EXPECT_EQ(calls, (std::vector<std::string>{"end event", "ended"}));
    // Each run adds two entries, so a second run makes four. The callbacks stay attached after the
    // first end.
    delay->StartCountdown();  // the same delay again
    Seconds(0.2);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(DelayTest, ObjectActivationHoldsObjectsTheOtherWayUntilTheEnd) {
    GameObject* shown = GameObject::Create("Shown");
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    GameObject* gone = GameObject::Create("Gone");
    auto* delay = GameObject::Create("Delay")->AddComponent<DelayObjectActivation>();
    delay->_delay = 0.1f;
    delay->_toActive = true;
    // The null and the destroyed entry stand before hidden, so the delay has to pass over both to
    // reach it. One live object starts active and the other inactive: both being inactive after a
    // frame shows that the state is set, not toggled.
    delay->_objects = {shown, nullptr, gone, hidden};
    // Reads the object's state at the moment of the event, so "ended, shown" proves that
    // activation comes before DelayEnded.
    delay->DelayEnded.Add([this, shown](Timer&) { calls.push_back(shown->ActiveSelf() ? "ended, shown" : "ended"); });
    engine::Destroy(gone);

    Frames(1);
    EXPECT_FALSE(shown->ActiveSelf());
    EXPECT_FALSE(hidden->ActiveSelf());
    Seconds(0.2);
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_TRUE(hidden->ActiveSelf());
    EXPECT_EQ(calls, (std::vector<std::string>{"ended, shown"}));
}

TEST_F(DelayTest, ADestroyedDelayNeverEndsAndLeavesNoTimerBehind) {
    DelayEvent* delay = MakeDelayEvent(true);
    Seconds(0.04);
    // Without a timer running here, the empty list at the end would prove nothing.
    ASSERT_FALSE(system->Timers().empty());
    engine::Destroy(&delay->GetGameObject());
    Seconds(0.3);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(system->Timers().empty());
}

}  // namespace
