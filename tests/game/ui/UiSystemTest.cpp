/*
 * Drives the stack of screens through UiSystem's static calls and checks visibility, input,
 * sibling order and transitions after each step. MakeSystem registers pairs of a screen and its
 * background, null for none, and it has to run before any screen is stacked. Stacking, inserting
 * and removing then decide which screen is on top, and only that one takes input. The later tests
 * let game time pass, because a screen with a transition stays visible until its hide has ended.
 */
#include "game/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/hud/Hud.h"
#include "game/ui/ScreenFixture.h"
#include "game/ui/UITransitionAnimation.h"
#include "game/ui/UiTransitionFade.h"

using namespace UiPackage;
using testing_support::BackgroundX;
using testing_support::ScreenA;
using testing_support::ScreenB;
using testing_support::ScreenC;

namespace {

class UiSystemTest : public testing_support::ScreenFixture {
protected:
    // Frames until `seconds` of game time have passed since now (at 60 frames a second).
    void Wait(double seconds) { Seconds(seconds); }
};

TEST_F(UiSystemTest, ScreensStartOffTheStackAndMatchByExactType) {
    ScreenA* a = MakeScreen<ScreenA>("A");
    UiSystem* system = MakeSystem({{a, nullptr}});
    EXPECT_FALSE(OnStack(a));
    EXPECT_FALSE(a->IsVisible());
    // A screen off the stack is parked under a holder that is itself inactive, so it cannot show
    // whatever its own state is.
    EXPECT_EQ(a->GetTransform().Parent()->GetGameObject().Name(), "---DeactivatedScreens");
    EXPECT_FALSE(system->DeactivatedScreensParent()->ActiveSelf());

    EXPECT_EQ(UiSystem::GetScreen<ScreenA>(), a);
    EXPECT_EQ(UiSystem::GetScreen<ScreenB>(), nullptr);
    EXPECT_EQ(UiSystem::GetScreen<UiScreen>(), nullptr) << "a base type matches no entry";
    // GetScreen searches the registered screens, while this one finds a screen only once it is on
    // the stack.
    EXPECT_EQ(UiSystem::GetStackedUiScreen<ScreenA>(), nullptr);
    EXPECT_EQ(UiSystem::StackUiScreen<ScreenA>(), a);
    EXPECT_EQ(UiSystem::GetStackedUiScreen<ScreenA>(), a);
    EXPECT_TRUE(OnStack(a));
    EXPECT_TRUE(a->IsVisible());
    EXPECT_TRUE(a->HasInput());
}

TEST_F(UiSystemTest, StackHideHidesTheScreenBelowAndRemovalShowsItAgain) {
    // The second argument is the screen's own stack-hide setting: true makes it hide when another
    // screen covers it, whatever the covering screen's setting is.
    ScreenA* a = MakeScreen<ScreenA>("A", true);
    ScreenB* b = MakeScreen<ScreenB>("B");
    MakeSystem({{a, nullptr}, {b, nullptr}});
    UiSystem::StackUiScreen<ScreenA>();
    UiSystem::StackUiScreen<ScreenB>();
    EXPECT_FALSE(a->IsVisible());
    EXPECT_TRUE(OnStack(a)) << "hidden, but still on the stack";
    EXPECT_TRUE(b->IsVisible());

    UiSystem::RemoveUiScreen<ScreenB>();
    EXPECT_FALSE(OnStack(b));
    EXPECT_FALSE(b->IsVisible());
    EXPECT_TRUE(a->IsVisible());
    EXPECT_TRUE(a->HasInput());
    // Shown once when stacked and once more when B was removed.
    EXPECT_EQ(a->calls.show, 2);
}

TEST_F(UiSystemTest, WithoutStackHideTheScreenBelowStaysVisibleButTakesNoPointerUntilOnTopAgain) {
    ScreenA* a = MakeScreen<ScreenA>("A", false);
    // B covers only the middle of the screen.
    ScreenB* b = MakeScreen<ScreenB>("B", true, nullptr, {400.0f, 400.0f});
    MakeSystem({{a, nullptr}, {b, nullptr}});
    // The button spans 525 to 675 units from the centre, while B reaches only 200, so a point on
    // the button is never covered by B.
    engine::GameObject* buttonObject = Box("AButton", &a->GetGameObject(), {300, 150}, {0, -600});
    int clicks = 0;
    buttonObject->AddComponent<engine::Button>()->OnClick().AddListener([&] { ++clicks; });
    const glm::vec2 aOnly = Px({0, -600});
    const glm::vec2 middle = Px({0, 0});
    // The pointer is moved first and a frame is run, because the event system takes in the new
    // position during a frame.
    auto overUi = [&](glm::vec2 at) {
        Script().MouseMove(at);
        Frames(1);
        return Events().IsPointerOverGameObject();
    };

    EXPECT_FALSE(overUi(aOnly)) << "nothing stacked yet";
    UiSystem::StackUiScreen<ScreenA>();
    EXPECT_TRUE(overUi(aOnly));
    Tap(aOnly);
    EXPECT_EQ(clicks, 1);

    UiSystem::StackUiScreen<ScreenB>();
    EXPECT_TRUE(a->IsVisible());
    EXPECT_FALSE(a->HasInput());
    EXPECT_FALSE(overUi(aOnly)) << "the screen below lets the pointer through to the game";
    EXPECT_TRUE(overUi(middle));
    Tap(aOnly);
    // Still 1: A is visible under the pointer but has no input, so the tap is lost to it.
    EXPECT_EQ(clicks, 1);

    UiSystem::RemoveUiScreen<ScreenB>();
    EXPECT_TRUE(a->HasInput());
    EXPECT_TRUE(overUi(aOnly));
    Tap(aOnly);
    EXPECT_EQ(clicks, 2);
    UiSystem::RemoveUiScreen<ScreenA>();
    EXPECT_FALSE(overUi(aOnly));
}

// The background moves with the top of the stack. From the back, the order is X A, then A X B once
// B is stacked, and X is gone while C, which has no background, is on top. Removing C brings back
// A X B, and removing B brings back X A.
TEST_F(UiSystemTest, SharedBackgroundStaysWhileEitherScreenIsShownAndGoesWithAScreenWithoutOne) {
    ScreenA* a = MakeScreen<ScreenA>("A", false);
    ScreenB* b = MakeScreen<ScreenB>("B", false);
    ScreenC* c = MakeScreen<ScreenC>("C", false);
    BackgroundX* x = MakeScreen<BackgroundX>("X");
    UiSystem* system = MakeSystem({{a, x}, {b, x}, {c, nullptr}});
    auto sibling = [](const UiScreen* s) { return s->GetTransform().GetSiblingIndex(); };

    UiSystem::StackUiScreen<ScreenA>();
    ASSERT_EQ(system->CurrentScreenBackground(), x);
    EXPECT_TRUE(x->IsVisible());
    EXPECT_EQ(sibling(x), 0);
    EXPECT_EQ(sibling(a), 1);

    UiSystem::StackUiScreen<ScreenB>();
    EXPECT_TRUE(x->IsVisible());
    EXPECT_EQ(x->calls.show, 1) << "the shared background is not shown again";
    EXPECT_EQ(x->calls.hide, 0);
    // X has moved up from index 0, which lets A slip behind it.
    EXPECT_EQ(sibling(a), 0);
    EXPECT_EQ(sibling(x), 1) << "just below the top screen";
    EXPECT_EQ(sibling(b), 2);

    UiSystem::StackUiScreen<ScreenC>();
    EXPECT_EQ(system->CurrentScreenBackground(), nullptr);
    EXPECT_FALSE(x->IsVisible());
    EXPECT_FALSE(OnStack(x));

    UiSystem::RemoveUiScreen<ScreenC>();
    EXPECT_EQ(system->CurrentScreenBackground(), x);
    EXPECT_TRUE(x->IsVisible());
    EXPECT_EQ(sibling(x), 1);

    UiSystem::RemoveUiScreen<ScreenB>();
    EXPECT_TRUE(x->IsVisible());
    EXPECT_EQ(sibling(x), 0);
    EXPECT_EQ(sibling(a), 1);

    // With the last screen gone, nothing is left for the background to stand behind.
    UiSystem::RemoveUiScreen<ScreenA>();
    EXPECT_EQ(system->StackCount(), 0);
    EXPECT_FALSE(x->IsVisible());
    EXPECT_FALSE(OnStack(x));
}

// Positions count from the bottom of the stack. Starting with A alone, B at 0 gives B A, and C at
// 1 gives B C A. Neither insertion changes the top, so neither new screen gets input.
TEST_F(UiSystemTest, InsertingBelowTheTopHidesOrShowsWithoutInputByStackHide) {
    ScreenA* a = MakeScreen<ScreenA>("A");
    ScreenB* b = MakeScreen<ScreenB>("B", false);
    ScreenC* c = MakeScreen<ScreenC>("C", true);
    UiSystem* system = MakeSystem({{a, nullptr}, {b, nullptr}, {c, nullptr}});
    UiSystem::StackUiScreen<ScreenA>();
    EXPECT_EQ(UiSystem::SetUiScreenAt<ScreenB>(0), b);
    EXPECT_TRUE(b->IsVisible());
    EXPECT_FALSE(b->HasInput());
    EXPECT_EQ(UiSystem::SetUiScreenAt<ScreenC>(1), c);
    EXPECT_FALSE(c->IsVisible());
    EXPECT_EQ(system->StackedScreen(0), b);
    EXPECT_EQ(system->StackedScreen(1), c);
    EXPECT_EQ(system->StackedScreen(2), a);
    EXPECT_TRUE(a->IsVisible()) << "the top is left alone";

    UiSystem::RemoveUiScreen<ScreenA>();
    EXPECT_TRUE(c->IsVisible()) << "the new top is shown";
    UiSystem::RemoveUiScreen<ScreenC>();
    // B was on the stack all along, and gets input only now that nothing is above it.
    EXPECT_TRUE(b->HasInput());
}

TEST_F(UiSystemTest, MisuseIsLoggedAndLeavesTheStackAlone) {
    ScreenA* a = MakeScreen<ScreenA>("A");
    UiSystem* system = MakeSystem({{a, nullptr}});
    // Three misuses follow, with one error expected for each: removing a screen that is not
    // stacked, stacking one that was never registered, and inserting at position 3 of an empty
    // stack.
    engine::LogCapture log;
    UiSystem::RemoveUiScreen<ScreenA>();
    EXPECT_EQ(UiSystem::StackUiScreen<ScreenB>(), nullptr);
    EXPECT_EQ(UiSystem::SetUiScreenAt<ScreenA>(3), nullptr);
    EXPECT_EQ(system->StackCount(), 0);
    EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("on the stack to remove"));
}

TEST_F(UiSystemTest, IconSpriteFallsBackToCoins) {
    UiSystem* system = MakeSystem({});
    // The sprites can be empty because shared pointers compare by address, which is enough to tell
    // them apart.
    system->_coinsSprite = std::make_shared<engine::Sprite>();
    system->_booster1Sprite = std::make_shared<engine::Sprite>();
    system->_booster2Sprite = std::make_shared<engine::Sprite>();
    using Tierfall::CurrencyType;
    // Values 1 and 2 have sprites of their own; 3 and -1 lie outside the known ones and must fall
    // back to the coins sprite, as 0 gets by right.
    const struct {
        int value;
        std::shared_ptr<engine::Sprite> expected;
    } cases[] = {{0, system->_coinsSprite}, {1, system->_booster1Sprite}, {2, system->_booster2Sprite},
                 {3, system->_coinsSprite}, {-1, system->_coinsSprite}};
    for (const auto& c : cases)
        EXPECT_EQ(UiSystem::GetIconSprite(static_cast<CurrencyType>(c.value)), c.expected) << c.value;
}

TEST_F(UiSystemTest, FadeInStartedDuringAFadeOutStartsOverFromZeroForTheWholeDuration) {
    ScreenA* a = MakeScreen<ScreenA>("A", true, std::make_shared<UiTransitionFade>(1.0f));
    ScreenB* b = MakeScreen<ScreenB>("B");
    MakeSystem({{a, nullptr}, {b, nullptr}});
    UiSystem::StackUiScreen<ScreenA>();
    EXPECT_FLOAT_EQ(a->GetAlpha(), 0.0f);
    EXPECT_TRUE(a->HasInput()) << "input comes with the showing, not with the end of the fade";
    Wait(0.5);
    // The tolerance of 0.05 is three frames of a one-second fade at 60 frames a second.
    EXPECT_NEAR(a->GetAlpha(), 0.5f, 0.05f);
    Wait(0.6);
    EXPECT_FLOAT_EQ(a->GetAlpha(), 1.0f);
    EXPECT_EQ(a->calls.transitionIn, 1);

    UiSystem::StackUiScreen<ScreenB>();  // A fades out
    EXPECT_FALSE(a->HasInput());
    Wait(0.5);
    EXPECT_NEAR(a->GetAlpha(), 0.5f, 0.05f);
    EXPECT_TRUE(a->IsVisible());

    UiSystem::RemoveUiScreen<ScreenB>();  // A fades in again, half-way through its fade-out
    EXPECT_FLOAT_EQ(a->GetAlpha(), 0.0f);
    // Tells a restart from a resumed fade: counting on from 0.5 would already have reached 1 here,
    // while starting at 0 gives 0.7. The moment the old fade-out would have ended, 0.5 s after the
    // removal, has passed too.
    Wait(0.7);
    EXPECT_NEAR(a->GetAlpha(), 0.7f, 0.05f) << "over the whole duration again";
    EXPECT_TRUE(a->IsVisible()) << "the fade-out's end never comes";
    Wait(0.4);
    EXPECT_FLOAT_EQ(a->GetAlpha(), 1.0f);
    // The interrupted fade-out reports no end; both fade-ins that ran through do.
    EXPECT_EQ(a->calls.transitionOut, 0);
    EXPECT_EQ(a->calls.transitionIn, 2);
}

// No frame runs between the two calls, so A is asked to fade out while its alpha is still 0. The
// hide must be over within two frames, not after the full second, and must still report its end
// once.
TEST_F(UiSystemTest, FadeOutStartedInTheFrameOfItsFadeInStillEnds) {
    ScreenA* a = MakeScreen<ScreenA>("A", true, std::make_shared<UiTransitionFade>(1.0f));
    ScreenB* b = MakeScreen<ScreenB>("B");
    MakeSystem({{a, nullptr}, {b, nullptr}});
    UiSystem::StackUiScreen<ScreenA>();
    UiSystem::StackUiScreen<ScreenB>();
    Frames(2);
    EXPECT_FALSE(a->IsVisible());
    EXPECT_FLOAT_EQ(a->GetAlpha(), 0.0f);
    EXPECT_EQ(a->calls.transitionOut, 1);
}

// A screen animated by an animator whose first clip lasts 0.5 s.
class AnimatedScreenTest : public UiSystemTest {
protected:
    // Call this before MakeSystem, as both tests do, so that the animator is on the object when
    // the screen is set up and stacked.
    ScreenA* MakeAnimatedScreen() {
        ScreenA* a = MakeScreen<ScreenA>("A", true, std::make_shared<UITransitionAnimation>());
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->AddParameter(UITransitionAnimation::TRANSITION_SHOW, engine::AnimatorParameterType::Trigger);
        controller->AddParameter(UITransitionAnimation::TRANSITION_HIDE, engine::AnimatorParameterType::Trigger);
        // The close time is taken from this first clip, even for hiding. The hide clip has a
        // different length, 0.25 s, so the tests can tell which of the two was used.
        controller->AddState("Shown", std::make_shared<engine::AnimationClip>("Show", 0.5f));
        controller->AddState("Hidden", std::make_shared<engine::AnimationClip>("Hide", 0.25f));
        // Transitions from any state let either trigger take effect while the other clip is still
        // playing.
        controller->AddAnyStateTransition("Hidden", {engine::IfTrigger(UITransitionAnimation::TRANSITION_HIDE)});
        controller->AddAnyStateTransition("Shown", {engine::IfTrigger(UITransitionAnimation::TRANSITION_SHOW)});
        a->GetGameObject().AddComponent<engine::Animator>(controller);
        return a;
    }
};

TEST_F(AnimatedScreenTest, ShowingNeverReportsItsEndButTheScreenTakesInputAtOnce) {
    ScreenA* a = MakeAnimatedScreen();
    ScreenB* b = MakeScreen<ScreenB>("B");
    MakeSystem({{a, nullptr}, {b, nullptr}});
    auto* transition = dynamic_cast<UITransitionAnimation*>(a->Transition());
    ASSERT_NE(transition, nullptr);
    EXPECT_FLOAT_EQ(transition->CloseTime(), 0.5f);

    UiSystem::StackUiScreen<ScreenA>();
    EXPECT_TRUE(a->HasInput());
    // Four times the length of the clip, so an end that was merely late would have been reported
    // by now.
    Wait(2.0);
    EXPECT_EQ(a->calls.transitionIn, 0);
    EXPECT_TRUE(a->HasInput());

    // The stack goes on as usual: the hide ends after the close time.
    UiSystem::StackUiScreen<ScreenB>();
    // Longer than the 0.25 s hide clip but shorter than the 0.5 s close time, so the screen must
    // still be visible. The second wait brings the total to 0.6 s, past the close time.
    Wait(0.3);
    EXPECT_TRUE(a->IsVisible());
    Wait(0.3);
    EXPECT_FALSE(a->IsVisible());
    EXPECT_EQ(a->calls.transitionOut, 1);
    UiSystem::RemoveUiScreen<ScreenB>();
    EXPECT_TRUE(a->IsVisible());
    EXPECT_TRUE(a->HasInput());
}

TEST_F(AnimatedScreenTest, HideEndsEvenAfterTheScreenLeftTheStack) {
    ScreenA* a = MakeAnimatedScreen();
    MakeSystem({{a, nullptr}});
    UiSystem::StackUiScreen<ScreenA>();
    Frames(2);
    UiSystem::RemoveUiScreen<ScreenA>();
    EXPECT_FALSE(OnStack(a));
    // The screen left the stack at once, but it disappears only when the 0.5 s close time has run,
    // so the hide must go on without the stack.
    Wait(0.6);
    EXPECT_FALSE(a->IsVisible());
    EXPECT_EQ(a->calls.transitionOut, 1);

    UiSystem::StackUiScreen<ScreenA>();
    UiSystem::RemoveUiScreen<ScreenA>();
    UiSystem::StackUiScreen<ScreenA>();  // shown again before the close time
    // Past the 0.5 s at which the hide begun by the removal would have ended, so a leftover timer
    // would show up as a hidden screen.
    Wait(0.6);
    EXPECT_TRUE(a->IsVisible()) << "an earlier hide does not end a new showing";
}

}  // namespace
