/*
 * Checks the animator on a fixed 60 Hz test clock, where a clip time can be turned into the exact
 * frame on which something happens. The tests build a controller from clips, states, parameters
 * and transitions, put an Animator with it on an object, set triggers or call Play, then step with
 * Frames. Listeners write callbacks as text with the frame number into one list, so a single
 * comparison covers both order and timing. The last test drives the simpler AnimationPlayer, which
 * needs no controller.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatedFloatTarget.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A ball-like controller. Times avoid frame boundaries of the 60 Hz test clock on purpose.
//   Idle (default, loops 1 s, event "tick" at 0.51)
//   Spawn (0.21 s, scale 0 -> 1, event "spawned" at 0.11), back to Idle at its end
//   Disappear (0.3 s, scale 1 -> 0)
//   any state: trigger "spawn" -> Spawn, "disappear" -> Disappear, "idle" -> Idle
std::shared_ptr<AnimatorController> BallController() {
    auto idle = std::make_shared<AnimationClip>("Idle", 1.0f, true);
    idle->AddEvent(0.51f, "tick");
    auto spawn = std::make_shared<AnimationClip>("Spawn", 0.21f);
    spawn->AddTrack(
        AnimationTrack::Vector("", AnimatedProperty::LocalScale, {{0.0f, glm::vec3(0)}, {0.21f, glm::vec3(1)}}));
    spawn->AddEvent(0.11f, "spawned");
    auto disappear = std::make_shared<AnimationClip>("Disappear", 0.3f);
    disappear->AddTrack(
        AnimationTrack::Vector("", AnimatedProperty::LocalScale, {{0.0f, glm::vec3(1)}, {0.3f, glm::vec3(0)}}));

    auto c = std::make_shared<AnimatorController>("Ball");
    c->AddParameter("spawn", AnimatorParameterType::Trigger);
    c->AddParameter("idle", AnimatorParameterType::Trigger);
    c->AddParameter("disappear", AnimatorParameterType::Trigger);
    c->AddParameter("speedMultiplier", AnimatorParameterType::Float, 1.0f);
    c->AddState("Idle", idle);
    c->AddState("Spawn", spawn);
    c->AddState("Disappear", disappear);
    c->AddAnyStateTransition("Spawn", {IfTrigger("spawn")});
    c->AddAnyStateTransition("Disappear", {IfTrigger("disappear")});
    c->AddAnyStateTransition("Idle", {IfTrigger("idle")});
    // With no condition of its own, this transition waits only for the clip's end. Disappear has
    // no such way out and stays on its last pose until a trigger comes.
    c->AddTransition("Spawn", "Idle").hasExitTime = true;
    return c;
}

class AnimatorTest : public testing_support::EngineFixture {
protected:
    // Listeners are attached before the first step, so the entry into the default state is
    // recorded too. The default argument builds a fresh controller on every call, so tests do not
    // share one.
    Animator* MakeBall(GameObject*& go, std::shared_ptr<AnimatorController> controller = BallController()) {
        go = GameObject::Create("ball");
        Animator* a = go->AddComponent<Animator>(std::move(controller));
        Record(*a);
        return a;
    }
    void Record(Animator& a) {
        a.AddStateEnterListener([this](const AnimatorStateInfo& s) { Log("enter", s.name); });
        a.AddStateExitListener([this](const AnimatorStateInfo& s) { Log("exit", s.name); });
        a.AddStateEndedListener([this](const AnimatorStateInfo& s) { Log("ended", s.name); });
        a.AddEventListener([this](const AnimatorStateInfo& s, std::string_view e) {
            Log("event", std::string(s.name) + ":" + std::string(e));
        });
    }
    // The frame number is part of the text: entering Idle in the first frame gives "enter Idle
    // @1", and an event adds its state, as in "event Idle:tick @31".
    void Log(const char* what, std::string_view name) {
        calls.push_back(std::string(what) + " " + std::string(name) + " @" + std::to_string(Time::FrameCount()));
    }
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(AnimatorTest, TriggerPlaysAStateWhoseEventsAndEndComeInOrder) {
    GameObject* go;
    Animator* a = MakeBall(go);
    Frames(1);
    a->SetTrigger("spawn");
    Frames(13);
    // Spawn is entered at frame 2; 7 steps pass 0.11 s (frame 8) and 13 steps reach 0.21 s (frame 14).
    EXPECT_EQ(calls, (std::vector<std::string>{"enter Idle @1", "exit Idle @2", "enter Spawn @2",
                                               "event Spawn:spawned @8", "ended Spawn @14"}));
    EXPECT_FLOAT_EQ(go->GetTransform().LocalScale().x, 1.0f);
    calls.clear();
    // The exit-time transition is taken on the step after the one that reports the end, so a
    // listener sees "ended" a whole frame before "exit".
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"exit Spawn @15", "enter Idle @15"}));
    EXPECT_TRUE(a->IsInState("Idle"));
}

TEST_F(AnimatorTest, StatePosesTheObjectAlongItsClip) {
    GameObject* go;
    Animator* a = MakeBall(go);
    // Set before the first step, so frame 1 enters Idle, moves on to Disappear and already
    // advances it: 9 frames give 0.15 s, half of the clip.
    a->SetTrigger("disappear");
    Frames(9);  // 9 steps of 1/60 s into a 0.3 s scale-down
    EXPECT_NEAR(go->GetTransform().LocalScale().y, 1.0f - 0.15f / 0.3f, 1e-4f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-4f);
    Frames(60);
    EXPECT_EQ(go->GetTransform().LocalScale(), glm::vec3(0.0f));  // a non-looping state holds its last pose
    EXPECT_TRUE(a->IsInState("Disappear"));
}

TEST_F(AnimatorTest, ATriggerFiresOneTransitionAndWaitsUntilOneTakesIt) {
    GameObject* go;
    Animator* a = MakeBall(go);
    a->SetTrigger("spawn");
    a->SetTrigger("spawn");
    Frames(2);  // the first step enters the default state and takes the trigger at once
    EXPECT_TRUE(a->IsInState("Spawn"));
    EXPECT_EQ(calls, (std::vector<std::string>{"enter Idle @1", "exit Idle @1", "enter Spawn @1"}));
    // Spawn cannot go to itself, so a second "spawn" stays set and is taken once Idle is back.
    a->SetTrigger("spawn");
    // The first Spawn began in frame 1 and ends in frame 13, so Idle returns in frame 14 and the
    // waiting trigger can start the second Spawn. The 20 frames stop at frame 22, before that one
    // could end.
    Frames(20);
    EXPECT_EQ(
        std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("enter Spawn", 0) == 0; }),
        2);
    a->ResetTrigger("spawn");
}

TEST_F(AnimatorTest, LoopingStateRepeatsItsEventsEveryCycle) {
    GameObject* go;
    MakeBall(go);
    // Entered in frame 1, Idle passes 0.51 s after 31 steps (0.5167 s), 1.51 s after 91 and 2.51 s
    // after 151. At 160 frames the third cycle is not over, so one event per cycle makes three.
    Frames(160);  // 2.67 s of Idle
    EXPECT_EQ(calls, (std::vector<std::string>{"enter Idle @1", "event Idle:tick @31", "event Idle:tick @91",
                                               "event Idle:tick @151"}));
}

namespace {

// Gives a state a wanted length through the speed parameter, as the merge states do.
class SetLength : public StateMachineBehaviour {
public:
    explicit SetLength(float seconds) : _seconds(seconds) {}
    void OnStateEnter(Animator& a, const AnimatorStateInfo& s) override {
        // Speed is clip length over wanted length: 1 s in 0.155 s gives about 6.45, so one step of
        // 1/60 s moves the clip by about 0.1075 s.
        a.SetFloat("speedMultiplier", s.length / _seconds);
    }
    void OnStateExit(Animator& a, const AnimatorStateInfo& s) override {
        exits.push_back(s.shortNameHash);
        (void)a;
    }
    std::vector<int32_t> exits;

private:
    float _seconds;
};

}  // namespace

TEST_F(AnimatorTest, PlayByHashWithABehaviourThatSetsTheStateLength) {
    auto c = BallController();
    auto after = std::make_shared<AnimationClip>("AfterMerge", 1.0f);
    after->AddEvent(0.5f, "launch_allow_merge");
    after->AddEvent(0.9f, "rotation_finish");
    const int index = c->AddState("AfterMerge", after);
    // Of the states here only this one is tied to the parameter, so the raised speed left behind
    // on exit does not hurry Idle.
    c->State(index).speedParameter = "speedMultiplier";
    auto behaviour = std::make_shared<SetLength>(0.155f);
    c->AddBehaviour("AfterMerge", behaviour);
    c->AddTransition("AfterMerge", "Idle").hasExitTime = true;

    GameObject* go;
    Animator* a = MakeBall(go, c);
    Frames(1);
    a->Play(Animator::StringToHash("AfterMerge"));
    // The speed set in OnStateEnter must already count in the step that enters the state. Were the
    // first step still at speed 1, the fifth would reach only 0.447 s of the clip and the 0.5 s
    // event would slip from frame 6 to frame 7.
    Frames(12);
    // 1 s of clip in 0.155 s: events at 0.0775 s (5th step) and 0.1395 s (9th), the end at the 10th step.
    EXPECT_EQ(calls, (std::vector<std::string>{"enter Idle @1", "exit Idle @2", "enter AfterMerge @2",
                                               "event AfterMerge:launch_allow_merge @6",
                                               "event AfterMerge:rotation_finish @10", "ended AfterMerge @11",
                                               "exit AfterMerge @12", "enter Idle @12"}));
    ASSERT_EQ(behaviour->exits.size(), 1u);
    EXPECT_EQ(behaviour->exits[0], Animator::StringToHash("AfterMerge"));
}

TEST_F(AnimatorTest, SwitchingTheObjectOffResetsStateAndParameters) {
    GameObject* go;
    Animator* a = MakeBall(go);
    a->SetTrigger("disappear");
    Frames(3);
    EXPECT_TRUE(a->IsInState("Disappear"));
    go->SetActive(false);
    a->SetTrigger("spawn");  // set while off, as a pool does right before switching a ball on
    go->SetActive(true);
    calls.clear();
    // Frame 4 begins from the default state as if new: Disappear is gone, but the trigger set
    // while the object was off survives the switching on and is taken in the same step.
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter Idle @4", "exit Idle @4", "enter Spawn @4"}));
}

TEST_F(AnimatorTest, CopiesShareTheControllerButNotTheListeners) {
    GameObject* templ;
    Animator* original = MakeBall(templ);
    // The template is off before it is copied, so only the copy steps, and any call in the
    // recorded list would have to come from a listener carried over to it.
    templ->SetActive(false);
    GameObject* copy = Instantiate(*templ);
    copy->SetActive(true);
    Animator* a = copy->GetComponent<Animator>();
    ASSERT_NE(a, original);
    EXPECT_EQ(a->RuntimeController(), original->RuntimeController());
    std::vector<std::string> copyCalls;
    a->AddStateEnterListener([&](const AnimatorStateInfo& s) { copyCalls.emplace_back(s.name); });
    a->SetTrigger("spawn");
    Frames(2);
    EXPECT_TRUE(calls.empty());  // the template's listener heard nothing of the copy
    EXPECT_EQ(copyCalls, (std::vector<std::string>{"Idle", "Spawn"}));
}

TEST_F(AnimatorTest, ACallbackThatSwitchesTheObjectOffEndsTheStepSafely) {
    GameObject* go;
    Animator* a = MakeBall(go);
    // The object is switched off from inside the animator's own step, at 0.11 s (frame 7). The
    // clip must not run on after that, so its end at 0.21 s is not reported.
    a->AddEventListener([go](const AnimatorStateInfo&, std::string_view e) {
        if (e == "spawned") go->SetActive(false);
    });
    a->SetTrigger("spawn");
    Frames(30);
    EXPECT_FALSE(go->ActiveSelf());
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("ended", 0) == 0; }),
              0);
    // The spawn trigger was used up by the first run, so the restart stays in Idle instead of
    // spawning again.
    go->SetActive(true);
    Frames(1);
    EXPECT_TRUE(a->IsInState("Idle"));
}

TEST_F(AnimatorTest, AClipThatSwitchesItsOwnObjectOffStopsCleanly) {
    auto clip = std::make_shared<AnimationClip>("Vanish", 0.5f);
    // The switch-off falls at 0.1 s with another track in the same clip, so the object can go off
    // while its own pose is being applied.
    clip->AddTrack(AnimationTrack::Active("", {{0.0f, true}, {0.1f, false}}));
    clip->AddTrack(
        AnimationTrack::Vector("", AnimatedProperty::LocalPosition, {{0.0f, glm::vec3(0)}, {0.5f, glm::vec3(5)}}));
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Vanish", clip);
    GameObject* go;
    Animator* a = MakeBall(go, c);
    Frames(10);
    EXPECT_FALSE(go->ActiveSelf());
    EXPECT_EQ(calls, (std::vector<std::string>{"enter Vanish @1"}));
    go->SetActive(true);  // starts over from the default state
    Frames(1);
    EXPECT_TRUE(a->IsInState("Vanish"));
    EXPECT_EQ(calls.back(), "enter Vanish @11");
}

namespace {

class RotationHelper : public Component, public AnimatedFloatTarget {
public:
    // False means the name is not known here, which is how a track that nobody claims can be
    // noticed.
    bool SetAnimatedFloat(std::string_view property, float value) override {
        if (property != "_rotationAngle") return false;
        angle = value;
        return true;
    }
    float angle = 0.0f;
};

}  // namespace

TEST_F(AnimatorTest, FloatAndActiveTracksReachTheirTargetsByPath) {
    auto clip = std::make_shared<AnimationClip>("Turn", 1.0f);
    // Paths are relative to the object with the Animator, an empty path being that object itself.
    // Two tracks lead nowhere on purpose: a property that nobody accepts and a child that does not
    // exist must not stop the others.
    clip->AddTrack(AnimationTrack::Float("Mesh", "_rotationAngle", AnimationCurve::Linear(0, 0, 1, 360)));
    clip->AddTrack(AnimationTrack::Float("", "_GreyScaleEnabled", AnimationCurve::Constant(1)));
    clip->AddTrack(AnimationTrack::Active("Mesh/Shine", {{0.0f, true}, {0.5f, false}}));
    clip->AddTrack(AnimationTrack::Float("Mesh", "_nobodyHasThis", AnimationCurve::Constant(1)));
    clip->AddTrack(AnimationTrack::Vector("Missing", AnimatedProperty::LocalPosition, {{0.0f, glm::vec3(1)}}));
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Turn", clip);

    GameObject* root = GameObject::Create("root");
    GameObject* mesh = GameObject::Create("Mesh");
    mesh->GetTransform().SetParent(&root->GetTransform());
    auto* helper = mesh->AddComponent<RotationHelper>();
    GameObject* shine = GameObject::Create("Shine");
    shine->GetTransform().SetParent(&mesh->GetTransform());
    auto* a = root->AddComponent<Animator>(c);
    std::vector<std::string> sunk;
    // Root has no component for this property, so the value has to reach the sink. The sink
    // declines every other name, which leaves _nobodyHasThis without a taker.
    a->SetFloatSink([&](GameObject& target, std::string_view property, float value) {
        if (property != "_GreyScaleEnabled") return false;
        sunk.push_back(target.Name() + "=" + std::to_string(static_cast<int>(value)));
        return true;
    });

    LogCapture log;
    // 15 steps are 0.25 s: a quarter of the way from 0 to 360 is 90, and the 0.5 s switch of Shine
    // is still ahead.
    Frames(15);
    EXPECT_NEAR(helper->angle, 90.0f, 1e-2f);
    EXPECT_TRUE(shine->ActiveSelf());
    // 31 steps in all reach 0.5167 s; stopping at 30 would land right on the 0.5 s switch, where
    // rounding decides.
    Frames(16);
    EXPECT_FALSE(shine->ActiveSelf());
    EXPECT_EQ(sunk.front(), "root=1");
    EXPECT_EQ(sunk.size(), 31u);
    EXPECT_EQ(log.Count("_nobodyHasThis"), 1);  // said once, not every frame
}

// Controllers are built by code, so a name it lacks is a typo: the test build stops there (release logs it,
// an unknown parameter once per animator, and goes on).
TEST_F(AnimatorTest, UnknownNamesAndWrongTypesStopTheProgram) {
    GameObject* go;
    Animator* a = MakeBall(go);
    EXPECT_DEATH(a->SetTrigger("spwan"), "parameter 'spwan' does not exist");
    EXPECT_DEATH((void)a->GetFloat("speedMultipler"), "parameter 'speedMultipler' does not exist");
    EXPECT_DEATH(a->SetBool("spawn", true), "parameter 'spawn' is of another type");  // a trigger set as a bool
    EXPECT_DEATH(a->SetTrigger("speedMultiplier"), "parameter 'speedMultiplier' is of another type");
    EXPECT_DEATH(a->Play("Nowhere"), "state 'Nowhere' could not be found");
    EXPECT_DEATH(a->Play(AnimatorController::StringToHash("Nowhere")), "no state with hash");

    AnimatorController c("Broken");
    // The name spawn exists in this controller only as a parameter, and Idle is its only state, so
    // the transitions to Spawn below must fail.
    c.AddParameter("spawn", AnimatorParameterType::Trigger);
    c.AddState("Idle");
    EXPECT_DEATH(c.AddParameter("spawn", AnimatorParameterType::Trigger), "Broken: parameter spawn is already defined");
    EXPECT_DEATH(c.SetDefaultState("Idel"), "Broken: no state named Idel");
    EXPECT_DEATH(c.AddTransition("Idle", "Spawn"), "Broken: transition between unknown states Idle -> Spawn");
    EXPECT_DEATH(c.AddAnyStateTransition("Spawn"), "Broken: transition to unknown state Spawn");
    EXPECT_DEATH(c.AddBehaviour("Idle", nullptr), "Broken: cannot attach a behaviour to Idle");

    Frames(3);
    EXPECT_TRUE(a->IsInState("Idle"));  // nothing reached the animator of this process
}

TEST_F(AnimatorTest, AnimationPlayerPlaysClipsByName) {
    auto pop = std::make_shared<AnimationClip>("Pop", 0.25f);
    pop->AddTrack(
        AnimationTrack::Vector("", AnimatedProperty::LocalScale, {{0.0f, glm::vec3(1)}, {0.25f, glm::vec3(2)}}));
    pop->AddEvent(0.0f, "start");
    pop->AddEvent(0.25f, "end");
    GameObject* go = GameObject::Create("coins");
    auto* player = go->AddComponent<AnimationPlayer>();
    player->SetPlayAutomatically(false);
    player->AddClip(pop);
    std::vector<std::string> events;
    player->AddEventListener([&](std::string_view clip, std::string_view e) {
        events.push_back(std::string(clip) + ":" + std::string(e));
    });
    LogCapture log;
    EXPECT_FALSE(player->Play("Missing"));
    EXPECT_TRUE(player->Play("Pop"));
    // 20 steps are 0.33 s, past the 0.25 s clip. Events at its very start and its very end must
    // both fire, each once, and the pose must stay on the last key.
    Frames(20);
    EXPECT_EQ(events, (std::vector<std::string>{"Pop:start", "Pop:end"}));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(go->GetTransform().LocalScale(), glm::vec3(2.0f));
}
