/*
 * Registers the SDL event feed with the window for as long as the module lives, and applies the
 * fed events whenever its frame begins.
 */
#include "engine/input/WindowInput.h"

#include "engine/app/Window.h"
#include "engine/input/SdlInput.h"

namespace engine {

WindowInput& WindowInput::Connect(World& world) {
    if (WindowInput* existing = world.GetModule<WindowInput>()) return *existing;
    return world.AddModule<WindowInput>();
}

WindowInput::WindowInput() : _listener(Window::AddEventListener(&SdlInput::FeedSdlEvent)) {}

WindowInput::~WindowInput() { Window::RemoveEventListener(_listener); }

void WindowInput::BeginFrame() { SdlInput::Update(); }

}  // namespace engine
