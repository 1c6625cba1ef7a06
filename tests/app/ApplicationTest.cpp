// The loop and the window telling components about focus, pause and quit.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Window.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "support/EngineFixture.h"
#include "support/OffscreenGraphics.h"

using namespace engine;

namespace {

// One list for all recorders, so a test can compare the order of calls across components. It
// outlives each test and is therefore cleared in the set-up.
std::vector<std::string> g_appCalls;

class AppRecorder final : public Component {
public:
    std::string name;
    // Counting starts at 1, so -1 is never reached in these runs and the recorder doesn't quit by
    // itself.
    int quitAtFrame = -1;
    int frames = 0;
    void Update() override {
        if (++frames == quitAtFrame) Application::Quit();
    }
    void OnApplicationFocus(bool focus) override { g_appCalls.push_back(name + (focus ? " focus" : " blur")); }
    void OnApplicationPause(bool paused) override { g_appCalls.push_back(name + (paused ? " pause" : " resume")); }
    void OnApplicationQuit() override { g_appCalls.push_back(name + " quit"); }
};

class ApplicationTest : public testing_support::EngineFixture {
protected:
    void SetUp() override { g_appCalls.clear(); }
    AppRecorder* Make(const std::string& name) {
        auto* r = GameObject::Create(name)->AddComponent<AppRecorder>();
        r->name = name;
        return r;
    }
};

// The component "off" is disabled and the object "hidden" is inactive, so neither may appear in
// the list. The quit is asked for during the third update, and that frame still counts in the
// returned 3.
TEST_F(ApplicationTest, QuitEndsTheLoopAfterThatFrameAndOnlyLiveComponentsHear) {
    AppRecorder* a = Make("a");
    Make("off")->SetEnabled(false);
    Make("hidden")->GetGameObject().SetActive(false);
    Make("b");
    a->quitAtFrame = 3;
    Application::RunOptions run;
    // A cap, so that a quit that goes unheard fails the test instead of hanging it.
    run.maxFrames = 100;
    EXPECT_EQ(Application::Run(*world, run), 3);
    EXPECT_EQ(g_appCalls, (std::vector<std::string>{"a focus", "b focus", "a quit", "b quit"}));
}

// A hidden window of the X display: what its events tell the game.
TEST_F(ApplicationTest, WindowEventsBecomeFocusPauseAndQuitOnce) {
    std::string why;
    Graphics* graphics = testing_support::InstallOffscreenGraphics(*world, 64, 64, why);
    if (!graphics) GTEST_SKIP() << "no display (" << why << ")";
    Window& window = *graphics->GetWindow();
    Make("a");
    // Hands the event straight to the window, bypassing SDL's queue, so the outcome doesn't depend
    // on a window manager.
    const auto windowEvent = [&](Uint8 what, Uint32 windowId) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = windowId;
        window.HandleEvent(e);
    };
    const Uint32 id = SDL_GetWindowID(window.Handle());
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST, id);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST, id);  // no news: not told twice
    // The window is without focus at this point, so accepting the foreign id would put a focus
    // call ahead of the pause.
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, id + 100);  // another window's
    windowEvent(SDL_WINDOWEVENT_MINIMIZED, id);
    windowEvent(SDL_WINDOWEVENT_RESTORED, id);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, id);
    EXPECT_EQ(g_appCalls, (std::vector<std::string>{"a blur", "a pause", "a resume", "a focus"}));
    EXPECT_TRUE(window.HasFocus());

    // Closing the window ends the loop the way Application::Quit does, events pumped at the frame start.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Drops the calls of the first half, so that only those made by the loop are compared below.
    g_appCalls.clear();
    Application::RunOptions run;
    run.maxFrames = 100;
    // The quit event is already queued when the loop starts, so it is met in the first frame,
    // which is still counted.
    EXPECT_EQ(Application::Run(*world, run), 1);
    EXPECT_EQ(g_appCalls, (std::vector<std::string>{"a focus", "a quit"}));
}

}  // namespace
