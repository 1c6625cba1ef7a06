// The application loop: runs world frames until quit or a frame limit, paced to the target frame rate.
#pragma once

#include <functional>

namespace engine {

class World;

class Application {
public:
    static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    static int TargetFrameRate() { return _targetFrameRate; }
    static bool IsHeadless() { return _headless; }
    static void SetHeadless(bool headless) { _headless = headless; }
    // Ends the loop after the current frame.
    static void Quit() { _quitRequested = true; }
    static bool QuitRequested() { return _quitRequested; }

    struct RunOptions {
        long maxFrames = -1;   // -1: until quit
        bool paced = false;    // sleep to the target frame rate (windowed play)
        std::function<bool()> shouldStop;  // checked after each frame
    };
    // Returns the number of frames run. Sends focus, then quit, as a device would.
    static long Run(World& world, const RunOptions& options);

private:
    static inline int _targetFrameRate = -1;
    static inline bool _headless = true;
    static inline bool _quitRequested = false;
};

}  // namespace engine
