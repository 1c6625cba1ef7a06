#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInput.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// What the game reads each frame: the first touch and the primary button.
struct Seen {
    int touches = 0;
    TouchPhase phase = TouchPhase::Ended;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    bool fireDown = false;
    bool fire = false;
    bool fireUp = false;
    bool fromMouse = false;
};

class InputTest : public testing_support::EngineFixture {
protected:
    ScriptedInput& script = ScriptedInput::Current();

    Seen Frame() {
        world->Frame();
        Seen s;
        s.touches = Input::TouchCount();
        if (s.touches > 0) {
            const Touch t = Input::GetTouch(0);
            s.phase = t.phase;
            s.position = t.position;
            s.delta = t.deltaPosition;
            s.fromMouse = t.fromMouse;
        }
        s.fireDown = Input::GetButtonDown("Fire1");
        s.fire = Input::GetButton("Fire1");
        s.fireUp = Input::GetButtonUp("Fire1");
        return s;
    }
};

struct Expected {
    int touches;
    TouchPhase phase;
    glm::vec2 delta;
    bool fireDown, fire, fireUp;
};

void ExpectFrames(const std::vector<Seen>& seen, const std::vector<Expected>& want, const char* what) {
    ASSERT_EQ(seen.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(std::string(what) + ", frame " + std::to_string(i + 1));
        EXPECT_EQ(seen[i].touches, want[i].touches);
        if (want[i].touches > 0) {
            EXPECT_STREQ(TouchPhaseName(seen[i].phase), TouchPhaseName(want[i].phase));
            EXPECT_EQ(seen[i].delta, want[i].delta);
        }
        EXPECT_EQ(seen[i].fireDown, want[i].fireDown);
        EXPECT_EQ(seen[i].fire, want[i].fire);
        EXPECT_EQ(seen[i].fireUp, want[i].fireUp);
    }
}

constexpr auto B = TouchPhase::Began;
constexpr auto M = TouchPhase::Moved;
constexpr auto Still = TouchPhase::Stationary;
constexpr auto E = TouchPhase::Ended;
constexpr auto C = TouchPhase::Cancelled;

// Press, two moves, a still frame, a move, release: the phases a swipe reading expects, for a finger and for
// the mouse acting as one.
const std::vector<Expected> kPressDragRelease = {
    {1, B, {0, 0}, true, true, false},   {1, M, {10, 0}, false, true, false}, {1, M, {5, -2}, false, true, false},
    {1, Still, {0, 0}, false, true, false},  {1, M, {-3, 0}, false, true, false}, {1, E, {0, 0}, false, false, true},
    {0, E, {0, 0}, false, false, false},
};

}  // namespace

TEST_F(InputTest, FingerPressDragReleaseGivesTheTouchPhases) {
    script.Press({100, 200}, 7, 0);
    script.MoveTo({110, 200}, 7, 1);
    script.MoveTo({115, 198}, 7, 2);
    script.MoveTo({112, 198}, 7, 4);
    script.Release({112, 198}, 7, 5);
    std::vector<Seen> seen;
    for (int i = 0; i < 7; ++i) seen.push_back(Frame());
    ExpectFrames(seen, kPressDragRelease, "finger");
    EXPECT_EQ(seen[4].position, glm::vec2(112, 198));
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(seen[i].fromMouse) << "frame " << i + 1;
    EXPECT_EQ(Input::MousePosition(), glm::vec3(112, 198, 0));  // the first finger leads the pointer
}

TEST_F(InputTest, MouseLeftButtonActsAsTheFirstTouch) {
    script.MouseMove({50, 50}, 0);
    script.MouseDown({100, 200}, 0, 0);
    script.MouseMove({110, 200}, 1);
    script.MouseMove({115, 198}, 2);
    script.MouseMove({112, 198}, 4);
    script.MouseUp({112, 198}, 0, 5);
    std::vector<Seen> seen;
    for (int i = 0; i < 7; ++i) seen.push_back(Frame());
    ExpectFrames(seen, kPressDragRelease, "mouse");
    // The game tells them apart: the mouse means a spot on the screen, a finger a drag.
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(seen[i].fromMouse) << "frame " << i + 1;
    // No touch is left: reading one is the caller's fault (release logs it and reads an ended touch).
    EXPECT_DEATH(Input::GetTouch(0), "Input.GetTouch: index 0 out of bounds");
    EXPECT_DEATH(Input::GetTouch(-1), "Input.GetTouch: index -1 out of bounds");
    EXPECT_DEATH(Input::GetMouseButtonDown(3), "Input: mouse button 3 does not exist");
}

TEST_F(InputTest, PressAndReleaseWithinOneFrameAreSpreadOverTwo) {
    LogCapture log;
    // A quick tap and a quick click, each queued within a single frame.
    script.Press({10, 10}, 1, 0);
    script.MoveTo({12, 10}, 1, 0);
    script.Release({12, 10}, 1, 0);
    std::vector<Seen> seen;
    for (int i = 0; i < 3; ++i) seen.push_back(Frame());
    ExpectFrames(seen, {{1, B, {0, 0}, true, true, false}, {1, E, {2, 0}, false, false, true},
                        {0, E, {0, 0}, false, false, false}},
                 "tap");
    script.MouseDown({5, 5}, 0, 0);
    script.MouseUp({5, 5}, 0, 0);
    seen.clear();
    for (int i = 0; i < 3; ++i) seen.push_back(Frame());
    ExpectFrames(seen, {{1, B, {0, 0}, true, true, false}, {1, E, {0, 0}, false, false, true},
                        {0, E, {0, 0}, false, false, false}},
                 "click");
}

TEST_F(InputTest, LosingFocusCancelsTouchesWithoutReleasingFire) {
    script.Press({10, 10}, 0, 0);
    script.LoseFocus(2);
    std::vector<Seen> seen;
    for (int i = 0; i < 4; ++i) seen.push_back(Frame());
    ExpectFrames(seen, {{1, B, {0, 0}, true, true, false}, {1, Still, {0, 0}, false, true, false},
                        {1, C, {0, 0}, false, false, false}, {0, E, {0, 0}, false, false, false}},
                 "focus lost");
}

// A finger the system takes away mid-drag ends Cancelled, and lets go of Fire1 without a release edge, so the
// game does not read it as a drop.
TEST_F(InputTest, CancelledDragEndsWithoutARelease) {
    script.Press({50, 60}, 3, 0);
    script.MoveTo({58, 60}, 3, 1);
    script.Cancel(3, 2);
    std::vector<Seen> seen;
    for (int i = 0; i < 4; ++i) seen.push_back(Frame());
    ExpectFrames(seen, {{1, B, {0, 0}, true, true, false}, {1, M, {8, 0}, false, true, false},
                        {1, C, {0, 0}, false, false, false}, {0, E, {0, 0}, false, false, false}},
                 "cancelled drag");
    EXPECT_EQ(seen[2].position, glm::vec2(58, 60));  // where the finger was last seen
}

TEST_F(InputTest, OnlyTheFirstFingerHoldsTheButtonAndTouchesKeepTheirOrder) {
    script.Press({1, 1}, 100, 0);
    script.Press({2, 2}, 200, 1);
    script.Release({1, 1}, 100, 2);
    script.Release({2, 2}, 200, 4);
    Seen s = Frame();
    EXPECT_TRUE(s.fireDown);
    s = Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    s = Frame();
    EXPECT_TRUE(s.fireUp);  // the first finger lifted, though the second is still down
    s = Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_FALSE(s.fire);
    s = Frame();
    EXPECT_FALSE(s.fireUp);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, KeysAndNamedKeyButtons) {
    script.KeyDown(KeyCode::LeftArrow, 0);
    script.KeyPress(KeyCode::Space, 1);  // down and up on consecutive frames
    script.KeyUp(KeyCode::LeftArrow, 3);
    struct Row {
        bool left, leftDown, leftUp, jumpDown, jumpUp;
    };
    const Row want[] = {
        {true, true, false, false, false},
        {true, false, false, true, false},
        {true, false, false, false, true},
        {false, false, true, false, false},
    };
    for (const Row& w : want) {
        world->Frame();
        SCOPED_TRACE("frame " + std::to_string(Time::FrameCount()));
        EXPECT_EQ(Input::GetKey(KeyCode::LeftArrow), w.left);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::LeftArrow), w.leftDown);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::LeftArrow), w.leftUp);
        EXPECT_EQ(Input::GetButtonDown("Jump"), w.jumpDown);
        EXPECT_EQ(Input::GetButtonUp("Jump"), w.jumpUp);
    }
    EXPECT_EQ(KeyCodeName(KeyCode::Alpha1), "Alpha1");
    EXPECT_EQ(KeyCodeFromName("Period"), KeyCode::Period);
    EXPECT_EQ(KeyCodeFromName("Nope"), KeyCode::None);
    // A name that is not set up is a typo (release reads false and logs it once per name).
    EXPECT_DEATH(Input::GetButton("Fire9"), "Input button Fire9 is not set up");
    EXPECT_DEATH(Input::GetButtonUp("fire1"), "Input button fire1 is not set up");
}

// SDL's events through the SDL backend, in a window of SDL's dummy video driver (no display needed), or a hidden
// one of the display when an earlier test already started video.
TEST_F(InputTest, SdlEventsBecomeBottomLeftPixelsAndTouchMadeMouseIsSkipped) {
    const bool ownVideo = !SDL_WasInit(SDL_INIT_VIDEO);
    if (ownVideo) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    SDL_Window* window = SDL_CreateWindow("input", 0, 0, 540, 960, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    const Uint32 id = SDL_GetWindowID(window);

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    SdlInput::FeedSdlEvent(e);
    SDL_Event fake = e;  // what SDL makes up from a finger; the finger events carry it already
    fake.button.which = SDL_TOUCH_MOUSEID;
    fake.type = SDL_MOUSEBUTTONUP;
    SdlInput::FeedSdlEvent(fake);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_w;
    SdlInput::FeedSdlEvent(key);
    key.key.keysym.sym = SDLK_PERIOD;
    key.key.repeat = 1;  // auto-repeat is not a new press
    SdlInput::FeedSdlEvent(key);
    world->Frame();
    EXPECT_EQ(Input::MousePosition(), glm::vec3(10, 940, 0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_TRUE(Input::GetTouch(0).fromMouse) << "SDL's real mouse is the mouse's touch";
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::Period));

    world->Frame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SdlInput::FeedSdlEvent(focus);
    SdlInput::Update();  // applied at once, within the frame
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Cancelled);

    SDL_DestroyWindow(window);
    if (ownVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
}
