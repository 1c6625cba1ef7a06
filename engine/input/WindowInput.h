// Connects the window's SDL events to the world's input: every pumped event is fed in, and the events are
// applied right after the pump, so a click is seen in the frame whose pump delivered it.
#pragma once

#include "engine/core/World.h"

namespace engine {

class WindowInput final : public WorldModule {
public:
    // Adds the module once. Add it after the graphics module: modules start their frames in the order they were
    // added, and the graphics module pumps the window's events.
    static WindowInput& Connect(World& world);

    WindowInput();
    ~WindowInput() override;
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    void BeginFrame() override;

private:
    int _listener = 0;
};

}  // namespace engine
