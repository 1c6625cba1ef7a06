/*
 * Pushes SDL key events into the queue and checks that a single world frame both pumps them and
 * shows them through Input. The case needs offscreen graphics and is skipped where none can be set
 * up.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/WindowInput.h"
#include "engine/render/Graphics.h"
#include "support/EngineFixture.h"
#include "support/OffscreenGraphics.h"

using namespace engine;

namespace {

class WindowInputTest : public testing_support::EngineFixture {};

// The game reads an event in the frame whose pump delivered it, even with the input module made first.
TEST_F(WindowInputTest, PumpedEventsAreSeenInTheSameFrame) {
    // If modules simply ran in the order they were made, input would run before the pump and see
    // the key a frame late.
    world->GetOrAddModule<InputModule>();
    std::string why;
    Graphics* graphics = testing_support::InstallOffscreenGraphics(*world, 64, 64, why);
    if (!graphics) GTEST_SKIP() << "no display (" << why << ")";
    WindowInput::Connect(*world);
    EXPECT_EQ(&WindowInput::Connect(*world), world->GetModule<WindowInput>());  // once

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&key);
    world->Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetButtonDown("Jump"));

    // SDL_PushEvent copies the event, so the struct can be reused; the key is still Space.
    key.type = SDL_KEYUP;
    SDL_PushEvent(&key);
    world->Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

}  // namespace
