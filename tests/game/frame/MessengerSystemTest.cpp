/*
 * Checks a message bus that delivers events by their type to listeners on three priority levels.
 * Ear components append their object's name to the shared g_calls, which SetUp clears, so
 * comparing that list checks both who was called and in what order. A hook inside Ear's handler
 * lets a test change the bus while a dispatch is running. The remaining tests cover the debug
 * output, delayed sends, and what happens to listeners when their target or the whole world is
 * destroyed.
 */
#include "game/frame/MessengerSystem.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/frame/ServiceLocator.h"
#include "support/EngineFixture.h"

using Ostrel::MessengerSystem;
using Priority = Ostrel::MessengerSystem::Priority;

namespace messenger_test {

struct Ping : Ostrel::IGameEvent {
    int value = 0;
};
struct Pong : Ostrel::IGameEvent {};

std::vector<std::string> g_calls;

class Ear : public engine::Component {
public:
    // Runs inside OnPing, to change the bus in the middle of a dispatch.
    std::function<void()> duringPing;
    // Starts at -1 because a default Ping carries 0, so a handler that never ran can be told from
    // one that received 0.
    int lastValue = -1;

    // The name is noted before the hook runs, so g_calls keeps the order in which handlers were
    // entered even when the hook changes the bus.
    void OnPing(Ping e) {
        lastValue = e.value;
        g_calls.push_back(GetGameObject().Name());
        if (duringPing) duringPing();
    }
    // A second handler for the same event type, so one target can hold two Ping listeners. It
    // takes the event by const reference where OnPing takes a copy; the bus accepts both forms.
    void OnOtherPing(const Ping&) { g_calls.push_back(GetGameObject().Name() + ".other"); }
    void OnPong(Pong) { g_calls.push_back(GetGameObject().Name() + ".pong"); }
};
// Overrides nothing, so its handlers are still the ones declared in Ear.
class LoudEar : public Ear {};

// A plain object behind free callables.
struct Tally {
    int count = 0;
};

class MessengerSystemTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        g_calls.clear();
        bus = Ostrel::ServiceLocator::AddSystem<MessengerSystem>();
    }
    template <class T = Ear>
    T* MakeEar(const std::string& name) {
        return engine::GameObject::Create(name)->AddComponent<T>();
    }
    using Calls = std::vector<std::string>;

    MessengerSystem* bus = nullptr;
};

TEST_F(MessengerSystemTest, LevelsRunHighNormalLowAndEachLevelInRegistrationOrder) {
    Ear* a = MakeEar("A");
    Ear* b = MakeEar("B");
    Ear* c = MakeEar("C");
    Ear* d = MakeEar("D");
    // Registered as A, B, C, D but called as B, C, D, A. C names no level and runs between High
    // and Low, ahead of D, which shows that the default is Normal.
    bus->AddListener<&Ear::OnPing>(a, Priority::Low);
    bus->AddListener<&Ear::OnPing>(b, Priority::High);
    bus->AddListener<&Ear::OnPing>(c);
    bus->AddListener<&Ear::OnPing>(d, Priority::Normal);
    bus->Send(Ping{});
    EXPECT_EQ(g_calls, (Calls{"B", "C", "D", "A"}));
}

TEST_F(MessengerSystemTest, SecondRegistrationWarnsAndTheFirstKeepsItsPriority) {
    engine::LogCapture log;
    Ear* a = MakeEar("A");
    Ear* b = MakeEar("B");
    bus->AddListener<&Ear::OnPing>(a, Priority::Low);
    // Had this call raised A to High, A would run first. It stays Low, so B, registered later at
    // Normal, is called before it.
    bus->AddListener<&Ear::OnPing>(a, Priority::High);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[Core] listener A.Ping is alredy registered"));
    EXPECT_EQ(bus->ListenerCount<Ping>(), 1u);
    bus->AddListener<&Ear::OnPing>(b);
    bus->Send(Ping{});
    EXPECT_EQ(g_calls, (Calls{"B", "A"}));
}

TEST_F(MessengerSystemTest, CallbacksAreEqualOnlyForTheSameMethodOnTheSameTarget) {
    engine::LogCapture log;
    Ear* a = MakeEar("A");
    Ear* b = MakeEar("B");
    bus->AddListener<&Ear::OnPing>(a);
    // A listener is identified by target and method together, so these three registrations are all
    // distinct and none warns.
    bus->AddListener<&Ear::OnOtherPing>(a);
    bus->AddListener<&Ear::OnPing>(b);
    EXPECT_EQ(bus->ListenerCount<Ping>(), 3u);
    EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Warning), 0);

    bus->RemoveListener<&Ear::OnPing>(a);
    bus->RemoveListener<&Ear::OnPong>(a);   // a type without a list
    bus->RemoveListener<&Ear::OnPing>(a);   // no longer registered
    bus->Send(Ping{});
    EXPECT_EQ(g_calls, (Calls{"A.other", "B"}));

    // Naming the method through a derived class binds the same method.
    LoudEar* loud = MakeEar<LoudEar>("Loud");
    // In C++ a pointer to an inherited member has the type of the declaring class, so both
    // spellings give the same Ear method. The second add is therefore a duplicate, and removing
    // through either name removes the one entry.
    bus->AddListener<&Ear::OnPong>(loud);
    bus->AddListener<&LoudEar::OnPong>(loud);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[Core] listener Loud.Pong is alredy registered"));
    bus->RemoveListener<&LoudEar::OnPong>(loud);
    EXPECT_EQ(bus->ListenerCount<Pong>(), 0u);

    // Free callables stand for a named method of their target.
    Tally tally;
    auto count = [&tally](Ping) { ++tally.count; };
    // Equality here rests on the target and the given name, not on the callable: the same lambda
    // is refused again as "Count" but accepted as "CountAgain". One Send then counts 2.
    bus->AddListener(MessengerSystem::Callback<Ping>(&tally, "Count", count));
    bus->AddListener(MessengerSystem::Callback<Ping>(&tally, "Count", count));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[Core] listener Tally.Ping is alredy registered"));
    bus->AddListener(MessengerSystem::Callback<Ping>(&tally, "CountAgain", count));
    bus->Send(Ping{});
    EXPECT_EQ(tally.count, 2);
    // A newly built Callback with the same target and name is enough to remove the entry; the
    // original need not be kept. Only "CountAgain" is left, so the next Send takes the count from
    // 2 to 3.
    bus->RemoveListener(MessengerSystem::Callback<Ping>(&tally, "Count", count));
    bus->Send(Ping{});
    EXPECT_EQ(tally.count, 3);
}

TEST_F(MessengerSystemTest, EachLevelDispatchesTheListenersItHadWhenItBegan) {
    Ear* self = MakeEar("Self");
    Ear* later = MakeEar("Later");
    Ear* removedMidway = MakeEar("Removed");
    Ear* lowAdded = MakeEar("LowAdded");
    Ear* highAdded = MakeEar("HighAdded");
    bus->AddListener<&Ear::OnPing>(self);
    bus->AddListener<&Ear::OnPing>(later);
    bus->AddListener<&Ear::OnPing>(removedMidway);
    // Runs while the Normal level is being dispatched. That level already holds Self, Later and
    // Removed, so Removed is still called once after its removal. A handler must therefore cope
    // with one last call when it is unregistered in the middle of a dispatch.
    self->duringPing = [&] {
        bus->RemoveListener<&Ear::OnPing>(self);
        bus->RemoveListener<&Ear::OnPing>(removedMidway);
        bus->AddListener<&Ear::OnPing>(lowAdded, Priority::Low);     // its level is still to come
        bus->AddListener<&Ear::OnPing>(highAdded, Priority::High);   // its level is over
        self->duringPing = nullptr;
    };
    bus->Send(Ping{});
    EXPECT_EQ(g_calls, (Calls{"Self", "Later", "Removed", "LowAdded"}));
    g_calls.clear();
    // The second Send sees the table as the hook left it: Self and Removed are gone, and HighAdded
    // now runs first.
    bus->Send(Ping{});
    EXPECT_EQ(g_calls, (Calls{"HighAdded", "Later", "LowAdded"}));
}

TEST_F(MessengerSystemTest, RemoveListenersDropsEveryTypeOfOneTargetOnly) {
    Ear* a = MakeEar("A");
    Ear* b = MakeEar("B");
    bus->AddListener<&Ear::OnPing>(a);
    bus->AddListener<&Ear::OnOtherPing>(a);
    bus->AddListener<&Ear::OnPong>(a);
    bus->AddListener<&Ear::OnPong>(b);
    // Drops both of A's Ping methods and its Pong in one call, while B stays in the Pong list that
    // they shared.
    bus->RemoveListeners(a);
    bus->Send(Ping{});
    bus->Send(Pong{});
    EXPECT_EQ(g_calls, (Calls{"B.pong"}));
    EXPECT_EQ(bus->ListenerCount<Ping>(), 0u);
}

class Wallet : public engine::Component {
public:
    // Keeps the whole event, so the test can check that its payload arrived intact.
    Ostrel::AddResources received;
    void OnAddResources(Ostrel::AddResources e) { received = e; }
};

TEST_F(MessengerSystemTest, DebugWritesOneLineNamingTheEventAndEachListenerCalled) {
    bus->debug = true;
    engine::LogCapture log;
    bus->Send(Ostrel::AddResources{});  // nobody listens: nothing at all is written
    EXPECT_TRUE(log.Lines().empty());

    Wallet* coins = engine::GameObject::Create("Coins")->AddComponent<Wallet>();
    Ear* a = MakeEar("A");
    bus->AddListener<&Wallet::OnAddResources>(coins);
    bus->AddListener<&Ear::OnPing>(a);  // another type: not named
    bus->Send(Ostrel::AddResources{Tierfall::Currency(Tierfall::CurrencyType::Booster1, 2), 5});
    ASSERT_EQ(log.Lines().size(), 1u);
    // The newline and tab are part of a single log entry, which is why the count above is 1
    // although a listener is named on its own row.
    EXPECT_EQ(log.Lines()[0].text, "[Msg] Send Ostrel.AddResources\n\tCoins.OnAddResources");
    EXPECT_EQ(coins->received.Currency, Tierfall::Currency(Tierfall::CurrencyType::Booster1, 2));
    EXPECT_EQ(coins->received.CurrentValue, 5);
}

TEST_F(MessengerSystemTest, DebugLogListsEveryListenerLastToFirstWithItsDeclaringClass) {
    LoudEar* loud = MakeEar<LoudEar>("Loud");
    Wallet* coins = engine::GameObject::Create("Coins")->AddComponent<Wallet>();
    bus->AddListener<&LoudEar::OnPing>(loud);  // declared by Ear
    bus->AddListener<&LoudEar::OnOtherPing>(loud);
    bus->AddListener<&Wallet::OnAddResources>(coins);
    engine::LogCapture log;
    bus->DebugLog();
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) lines.push_back(line.text);
    // The reversal holds within an event type: OnOtherPing, added second, comes before OnPing, yet
    // Ping as a whole still precedes AddResources. OnPing was registered through LoudEar but is
    // listed under Ear, which declares it.
    EXPECT_EQ(lines,
              (Calls{"Ping => Ear: OnOtherPing", "Ping => Ear: OnPing", "AddResources => Wallet: OnAddResources"}));
}

TEST_F(MessengerSystemTest, DelayedSendArrivesAfterItsGameTimeWithTheValuesItWasSentWith) {
    Ear* a = MakeEar("A");
    bus->AddListener<&Ear::OnPing>(a);
    Ping ping;
    ping.value = 7;
    // The bus keeps its own copy of the event, so the later change to 9 does not reach the
    // listener, which receives 7. Checks at 0.45 s and 0.55 s bracket the 0.5 s delay, and the
    // last second shows that it is delivered only once.
    bus->Send(ping, 0.5f);
    ping.value = 9;
    EXPECT_TRUE(g_calls.empty());
    Seconds(0.45);
    EXPECT_TRUE(g_calls.empty());
    Seconds(0.1);
    EXPECT_EQ(g_calls, (Calls{"A"}));
    EXPECT_EQ(a->lastValue, 7);
    Seconds(1.0);
    EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(MessengerSystemTest, DestroyedTargetThatNeverUnregisteredIsNotCalled) {
    Ear* gone = MakeEar("Gone");
    Ear* stays = MakeEar("Stays");
    bus->AddListener<&Ear::OnPing>(gone);
    bus->AddListener<&Ear::OnPing>(stays);
    // Nothing calls RemoveListener for this target, so the bus itself has to notice that it is
    // gone before dispatching.
    engine::Destroy(&gone->GetGameObject());
    Frames(1);  // its memory is freed now
    bus->Send(Ping{});
    EXPECT_EQ(g_calls, (Calls{"Stays"}));
    // A new object, perhaps at the same address, registers without a duplicate warning.
    engine::LogCapture log;
    bus->AddListener<&Ear::OnPing>(MakeEar("New"));
    EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Warning), 0);
    // Counts Stays and New; the destroyed target's entry is no longer included.
    EXPECT_EQ(bus->ListenerCount<Ping>(), 2u);
}

TEST_F(MessengerSystemTest, EveryNewWorldStartsWithAnEmptyTable) {
    bus->AddListener<&Ear::OnPing>(MakeEar("A"));
    // The old world is torn down before the next is built, and bus is then assigned again because
    // the old pointer belonged to the destroyed world. A count of 0 shows that listeners do not
    // carry over between worlds.
    world.reset();
    world = std::make_unique<engine::World>();
    bus = Ostrel::ServiceLocator::AddSystem<MessengerSystem>();
    EXPECT_EQ(bus->ListenerCount<Ping>(), 0u);
    bus->Send(Ping{});
    EXPECT_TRUE(g_calls.empty());
}

}  // namespace messenger_test
