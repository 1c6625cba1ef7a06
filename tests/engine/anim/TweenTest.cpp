/*
 * Checks tweens by stepping a fixed 60 Hz clock a counted number of frames, then comparing values,
 * callback counts and the number of live tweens. Tests that check a value part of the way through
 * set a linear ease, so the expected number follows from frames divided by duration. The fixture
 * creates the objects. Starting a tween only registers it, and its value and completion callback
 * then arrive while Frames runs, or inside Kill when completion is asked for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class TweenTest : public testing_support::EngineFixture {
protected:
    // The time scale is static state and one test here leaves it at 2, so it goes back to 1 after
    // each test.
    void TearDown() override { Time::SetTimeScale(1.0f); }
    GameObject* MakeObject() {
        GameObject* go = GameObject::Create("tweened");
        return go;
    }
};

}  // namespace

// The fixture's clock runs 60 frames a second: a 0.5 s tween made between frames is done 30 frames later.
TEST_F(TweenTest, MoveReachesItsTargetOnTheFrameItsDurationEnds) {
    GameObject* go = MakeObject();
    int completions = 0;
    TweenHandle h = Tween::Move(go->GetTransform(), {6, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        ++completions;
    });
    // 15 frames are 0.25 s, half of the duration, so x is 3 of 6. After 14 more the tween is one
    // frame short and must not have completed.
    Frames(15);
    EXPECT_NEAR(go->GetTransform().Position().x, 3.0f, 1e-4f);
    EXPECT_TRUE(h.IsActive());
    Frames(14);
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(go->GetTransform().Position().x, 6.0f);
    EXPECT_FALSE(h.IsActive());
    Frames(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DelayReadsTheStartValueWhenTheWaitEnds) {
    GameObject* go = MakeObject();
    // The 0.25 s wait covers 15 frames. The object moves after 10 of them, so a start value read
    // when the tween was made would be 0, and the halfway check below would see 0.5 instead of 0.
    Tween::MoveLocalY(go->GetTransform(), 1.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f);
    Frames(10);
    EXPECT_EQ(go->GetTransform().LocalPosition().y, 0.0f);
    go->GetTransform().SetLocalPosition({2, -1, 0});  // moved during the wait
    Frames(5 + 15);                                   // end of the wait, then half the tween
    EXPECT_NEAR(go->GetTransform().LocalPosition().y, 0.0f, 1e-4f);  // halfway from -1 to 1
    EXPECT_EQ(go->GetTransform().LocalPosition().x, 2.0f);          // only y is tweened
    Frames(15);
    EXPECT_FLOAT_EQ(go->GetTransform().LocalPosition().y, 1.0f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileGameTimeIsStopped) {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    Tween::FloatFromTo(0, 1, 0.5f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    Tween::FloatFromTo(0, 1, 0.5f, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUnscaled();
    // With the scale at 0 the 30 frames carry 0.5 s of real time and no game time. At scale 2 the
    // next 15 frames carry 0.5 s of game time, just enough to finish the scaled tween.
    Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 1.0f);
    Time::SetTimeScale(2.0f);
    Frames(15);
    EXPECT_FLOAT_EQ(scaled, 1.0f);
}

TEST_F(TweenTest, KillStopsWithoutCallbackUnlessAskedToComplete) {
    GameObject* go = MakeObject();
    std::vector<std::string> calls;
    TweenHandle a = Tween::Move(go->GetTransform(), {10, 0, 0}, 1.0f).OnComplete([&] { calls.push_back("a"); });
    float slider = 0.25f;
    TweenHandle b = Tween::Float([&] { return slider; }, [&](float v) { slider = v; }, 1.0f, 1.0f).OnComplete([&] {
        calls.push_back("b");
    });
    Frames(6);
    const float x = go->GetTransform().Position().x;
    EXPECT_GT(x, 0.0f);
    // A plain kill leaves the object where the last step put it and drops the callback. Kill(true)
    // first jumps to the end value, so slider is exactly 1 and "b" is recorded before the call
    // returns.
    a.Kill();
    b.Kill(true);
    EXPECT_EQ(calls, std::vector<std::string>{"b"});
    EXPECT_EQ(slider, 1.0f);
    Frames(60);
    EXPECT_EQ(go->GetTransform().Position().x, x);
    EXPECT_EQ(calls, std::vector<std::string>{"b"});
    EXPECT_EQ(Tween::ActiveCount(), 0);
    a.Kill(true);  // a dead handle is harmless
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(TweenTest, TweensOfADestroyedObjectDieSilently) {
    GameObject* go = MakeObject();
    GameObject* panel = MakeObject();
    int completions = 0;
    Tween::Scale(go->GetTransform(), {2, 2, 2}, 0.5f).OnComplete([&] { ++completions; });
    float alpha = 1.0f;
    // The setter would touch the panel: linking the tween to it keeps the setter from running once it is gone.
    Tween::Float([&] { return alpha; }, [&](float v) { alpha = v; }, 0.0f, 0.5f, panel).OnComplete([&] {
        ++completions;
    });
    Frames(5);
    Destroy(go);
    Destroy(panel);
    // Destroyed objects last until the end of the frame, so alpha is sampled after that frame. The
    // 60 frames that follow outlast the 0.5 s duration, so a surviving tween would have changed
    // alpha or completed.
    Frames(1);
    const float frozen = alpha;
    Frames(60);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(alpha, frozen);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, KillByTargetOnlyTouchesThatTargetsTweens) {
    GameObject* a = MakeObject();
    GameObject* b = MakeObject();
    Tween::Move(a->GetTransform(), {1, 0, 0}, 1.0f);
    Tween::Scale(a->GetTransform(), {3, 3, 3}, 1.0f);
    Tween::Move(b->GetTransform(), {1, 0, 0}, 1.0f);
    // The result counts the tweens killed, here the move and the scale of a. Passing true also
    // puts them at their end values.
    EXPECT_EQ(Tween::Kill(a->GetTransform(), true), 2);
    EXPECT_EQ(a->GetTransform().LocalScale(), glm::vec3(3.0f));
    EXPECT_EQ(Tween::ActiveCount(), 1);
}

TEST_F(TweenTest, ATweenStartedFromACompletionStepsFromTheNextFrame) {
    GameObject* go = MakeObject();
    std::vector<int> completedAt;
    Tween::MoveLocal(go->GetTransform(), {1, 0, 0}, 0.1f).OnComplete([&] {
        completedAt.push_back(Time::FrameCount());
        // Were the second tween stepped in the frame that starts it, it would end on frame 11
        // instead of 12.
        Tween::MoveLocal(go->GetTransform(), {1, 1, 0}, 0.1f).OnComplete([&] {
            completedAt.push_back(Time::FrameCount());
        });
    });
    Frames(20);
    ASSERT_EQ(completedAt.size(), 2u);
    EXPECT_EQ(completedAt[0], 6);  // 0.1 s at 60 Hz
    EXPECT_EQ(completedAt[1], 12);
    EXPECT_EQ(go->GetTransform().LocalPosition(), glm::vec3(1, 1, 0));
}

TEST_F(TweenTest, YoyoLoopsComeBackAndZeroDurationCompletesAtOnce) {
    float v = -1.0f;
    int done = 0;
    // Each loop takes 15 frames: up to 1, then back to 0 at frame 30. After 8 frames of the way
    // back the value is about 0.47. Completion is reported once for the whole run, not once per
    // loop.
    Tween::FloatFromTo(0, 1, 0.25f, [&](float x) { v = x; })
        .SetEase(Ease::Linear)
        .SetLoops(2, TweenLoop::Yoyo)
        .OnComplete([&] { ++done; });
    Frames(15);
    EXPECT_FLOAT_EQ(v, 1.0f);
    Frames(8);
    EXPECT_GT(v, 0.0f);
    EXPECT_LT(v, 1.0f);
    Frames(7);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(done, 1);

    bool called = false;
    Tween::DelayedCall(0.0f, [&] { called = true; });
    Frames(1);
    EXPECT_TRUE(called);
}
