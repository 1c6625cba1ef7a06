/*
 * Runs world frames in a loop, between a focus message at the start and a quit message at the end.
 */
#include "engine/app/Application.h"

#include <chrono>
#include <thread>

#include "engine/core/World.h"

namespace engine {

long Application::Run(World& world, const RunOptions& options) {
    // Drops a quit left from before this run; one requested while focus is sent still counts.
    _quitRequested = false;
    using Clock = std::chrono::steady_clock;
    long frames = 0;
    world.SendApplicationFocus(true);
    while (!_quitRequested && !world.QuitRequested() && (options.maxFrames < 0 || frames < options.maxFrames)) {
        const auto begin = Clock::now();
        world.Frame();
        ++frames;
        if (options.shouldStop && options.shouldStop()) break;
        // At 50 fps the budget is 20 ms: a 5 ms frame sleeps 15.
        if (options.paced && _targetFrameRate > 0) {
            const auto budget = std::chrono::duration<double>(1.0 / _targetFrameRate);
            const auto spent = Clock::now() - begin;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
    world.SendApplicationQuit();
    return frames;
}

}  // namespace engine
