#include "game/frame/Fsm.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

using namespace Ostrel;
using engine::GameObject;

namespace {

std::vector<std::string> g_log;

// Notes each hook as "Name.Hook" followed by + or - for whether the component was enabled at that moment.
class ScriptedState : public FsmState {
public:
    std::string reply;      // answered at the next update
    bool replyOnce = true;  // forget the reply once answered
    int updates = 0;
    std::function<void()> duringUpdate;

protected:
    void OnEnter() override { Note("Enter"); }
    void OnExit() override { Note("Exit"); }
    void OnContinue() override { Note("Continue"); }
    void OnPause() override { Note("Pause"); }
    std::string OnUpdate() override {
        ++updates;
        if (duringUpdate) duringUpdate();
        std::string answer = reply;
        if (replyOnce) reply.clear();
        return answer;
    }

private:
    void Note(const char* hook) { g_log.push_back(GetGameObject().Name() + "." + hook + (Enabled() ? "+" : "-")); }
};

class FsmTest : public testing_support::EngineFixture {
protected:
    void SetUp() override { g_log.clear(); }
    // The world goes first: tearing it down finishes running machines, whose OnFinish counts into this fixture.
    void TearDown() override { world.reset(); }

    // A machine object with one child state per name; built inactive so that the machine, which collects
    // its states when it wakes, sees them all once Activate() runs.
    Fsm* Build(std::initializer_list<const char*> names) {
        root = GameObject::Create("Machine");
        root->SetActive(false);
        for (const char* name : names) {
            GameObject* child = GameObject::Create(name);
            child->GetTransform().SetParent(&root->GetTransform());
            states[name] = child->AddComponent<ScriptedState>();
        }
        fsm = root->AddComponent<Fsm>();
        fsm->OnFinish = [this] { ++finished; };
        return fsm;
    }
    void Activate() { root->SetActive(true); }
    void Local(const char* from, const char* event, const char* to, bool stack) {
        states[from]->Transitions().Add(FsmTransition(event, states[to], stack));
    }
    void Global(const char* event, const char* to, bool stack) {
        fsm->GlobalTransitions().Add(FsmTransition(event, states[to], stack));
    }
    // A running machine with A at the bottom and the named states pushed over it by global transitions.
    void StartWithStack(std::initializer_list<const char*> pushed) {
        for (const char* name : pushed) Global(name, name, true);
        Activate();
        fsm->StartFsm();
        for (const char* name : pushed) fsm->Transition(name);
        g_log.clear();
    }

    GameObject* root = nullptr;
    Fsm* fsm = nullptr;
    std::map<std::string, ScriptedState*> states;
    int finished = 0;
};

TEST_F(FsmTest, CreationDisablesTheStatesOfActiveChildrenAndStartEntersTheFirst) {
    Build({"A", "B"});
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    off->GetTransform().SetParent(&root->GetTransform());
    auto* offState = off->AddComponent<ScriptedState>();
    Activate();

    ASSERT_EQ(fsm->States().size(), 2u);
    EXPECT_FALSE(states["A"]->Enabled());
    EXPECT_FALSE(states["B"]->Enabled());
    EXPECT_TRUE(offState->Enabled());  // not collected, not touched
    Frames(2);
    EXPECT_FALSE(fsm->IsRunnig());  // the machine does not start by itself unless told to
    EXPECT_TRUE(g_log.empty());

    fsm->StartFsm();
    EXPECT_TRUE(fsm->IsRunnig());
    EXPECT_EQ(fsm->CurrentState(), states["A"]);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.Enter+"}));
}

TEST_F(FsmTest, StartOnAwakeEntersTheInitialStateAtTheFirstFrame) {
    Build({"A", "B"});
    fsm->SetStartOnAwake(true);
    fsm->SetInitialState(states["B"]);
    Activate();
    EXPECT_FALSE(fsm->IsRunnig());
    Frames(1);
    EXPECT_TRUE(fsm->IsRunnig());
    EXPECT_EQ(g_log, (std::vector<std::string>{"B.Enter+"}));
}

TEST_F(FsmTest, PushedStateAnsweringAnUnknownNamePopsBackToTheStateBelow) {
    Build({"A", "B"});
    Local("A", "next", "B", true);
    Activate();
    fsm->StartFsm();
    states["A"]->reply = "next";
    Frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.Enter+", "A.Pause-", "B.Enter+"}));
    EXPECT_EQ(fsm->StackDepth(), 2u);

    g_log.clear();
    states["B"]->reply = "unknown";
    Frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"B.Exit-", "A.Continue+"}));  // continued, not entered again
    EXPECT_EQ(fsm->CurrentState(), states["A"]);
    EXPECT_TRUE(fsm->IsRunnig());
    EXPECT_EQ(finished, 0);
}

TEST_F(FsmTest, ChangeReplacesTheStateAndPoppingTheLastOneStopsTheMachine) {
    Build({"A", "B"});
    Local("A", "next", "B", false);
    Activate();
    fsm->StartFsm();
    states["A"]->reply = "next";
    Frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.Enter+", "A.Exit-", "B.Enter+"}));
    EXPECT_EQ(fsm->StackDepth(), 1u);

    g_log.clear();
    states["B"]->reply = "unknown";
    Frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"B.Exit-"}));
    EXPECT_FALSE(fsm->IsRunnig());
    EXPECT_EQ(fsm->StackDepth(), 0u);
    EXPECT_EQ(finished, 1);
    const int updates = states["B"]->updates;
    Frames(3);
    EXPECT_EQ(states["B"]->updates, updates);
}

TEST_F(FsmTest, LocalNamesMatchExactlyAndTheFirstOfTwoEqualNamesWins) {
    Build({"A", "B", "C"});
    Local("A", "go", "B", true);
    Local("A", "go", "C", true);
    Activate();
    fsm->StartFsm();
    states["A"]->reply = "go";
    Frames(1);
    EXPECT_EQ(fsm->CurrentState(), states["B"]);

    states["B"]->Transitions().Add(FsmTransition("go", states["C"], true));
    states["B"]->reply = "Go";  // case matters: unknown, so B is popped
    Frames(1);
    EXPECT_EQ(fsm->CurrentState(), states["A"]);
}

TEST_F(FsmTest, AStateAnsweringNothingStaysOnTop) {
    Build({"A", "B"});
    Local("A", "", "B", true);  // an empty answer is "stay", never an event name
    Activate();
    fsm->StartFsm();
    states["A"]->replyOnce = false;
    Frames(50);
    EXPECT_EQ(states["A"]->updates, 50);
    EXPECT_EQ(fsm->CurrentState(), states["A"]);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.Enter+"}));
}

TEST_F(FsmTest, GlobalTransitionsFireByNameFromWhateverStateIsOnTop) {
    Build({"A", "B", "Shop", "LevelUp"});
    Local("A", "next", "B", true);
    Global("shop", "Shop", true);
    Global("levelup", "LevelUp", false);
    Activate();
    fsm->StartFsm();
    states["A"]->reply = "next";
    Frames(1);
    g_log.clear();

    fsm->Transition("shop");
    EXPECT_EQ(g_log, (std::vector<std::string>{"B.Pause-", "Shop.Enter+"}));
    g_log.clear();
    fsm->Transition("next");     // a local name of A is not a global one
    fsm->Transition("missing");  // not configured
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(fsm->StackDepth(), 3u);

    states["Shop"]->reply = "shop";  // a global name answered by a state is looked up locally only: a pop
    Frames(1);
    EXPECT_EQ(fsm->CurrentState(), states["B"]);
    g_log.clear();
    fsm->Transition("levelup");
    EXPECT_EQ(g_log, (std::vector<std::string>{"B.Exit-", "LevelUp.Enter+"}));
    EXPECT_EQ(fsm->StackDepth(), 2u);
}

TEST_F(FsmTest, StopPopsEveryStateTopDownFinishesOnceAndCanStartAgain) {
    Build({"A", "B", "C"});
    StartWithStack({"B", "C"});
    fsm->StopFsm();
    EXPECT_EQ(g_log, (std::vector<std::string>{"C.Exit-", "B.Continue+", "B.Exit-", "A.Continue+", "A.Exit-"}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(fsm->IsRunnig());
    fsm->StopFsm();
    EXPECT_EQ(finished, 1);

    g_log.clear();
    fsm->StartFsm();
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.Enter+"}));
    EXPECT_TRUE(fsm->IsRunnig());
}

TEST_F(FsmTest, AClearingTransitionExitsTheWholeStackTopDownAndStartsItsTargetAlone) {
    Build({"A", "B", "C", "Start"});
    states["C"]->Transitions().Add(FsmTransition("reset", states["Start"], false, true));
    StartWithStack({"B", "C"});
    states["C"]->reply = "reset";
    Frames(1);
    // Nothing below the top is continued on the way out: a paused board is not played for a moment.
    EXPECT_EQ(g_log, (std::vector<std::string>{"C.Exit-", "B.Exit-", "A.Exit-", "Start.Enter+"}));
    EXPECT_EQ(fsm->StackDepth(), 1u);
    EXPECT_EQ(fsm->CurrentState(), states["Start"]);
    EXPECT_TRUE(fsm->IsRunnig());
    EXPECT_EQ(finished, 0) << "the machine goes on";
}

TEST_F(FsmTest, DestroyingTheMachineExitsEveryStackedStateAndFinishesOnce) {
    Build({"A", "B"});
    StartWithStack({"B"});
    engine::Destroy(root);
    Frames(1);
    std::vector<std::string> exits;
    for (const std::string& line : g_log)
        if (line.find(".Exit") != std::string::npos) exits.push_back(line);
    EXPECT_EQ(exits, (std::vector<std::string>{"B.Exit-", "A.Exit-"}));
    EXPECT_EQ(finished, 1);
}

TEST_F(FsmTest, AnAnswerGivenAfterTheStateMovedTheMachineOnIsDropped) {
    Build({"A", "Shop"});
    Global("shop", "Shop", true);
    Activate();
    fsm->StartFsm();
    states["A"]->duringUpdate = [this] { fsm->Transition("shop"); };
    states["A"]->reply = "unknown";  // would pop, but A is no longer on top
    Frames(1);
    EXPECT_EQ(fsm->CurrentState(), states["Shop"]);
    EXPECT_EQ(fsm->StackDepth(), 2u);
}

TEST_F(FsmTest, ConfigurationFaultsAreLoggedAndChangeNothing) {
    engine::LogCapture log;
    Build({});
    Activate();
    fsm->StartFsm();
    EXPECT_FALSE(fsm->IsRunnig());
    EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Error), 1);

    // A change fired at a machine that never started, and a transition that leads nowhere.
    GameObject* other = GameObject::Create("Other");
    auto* lone = other->AddComponent<ScriptedState>();
    fsm->GlobalTransitions().Add(FsmTransition("change", lone, false));
    fsm->GlobalTransitions().Add(FsmTransition("nowhere", nullptr, true));
    fsm->Transition("change");
    fsm->Transition("nowhere");
    EXPECT_EQ(fsm->StackDepth(), 0u);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Error), 3);
}

}  // namespace
