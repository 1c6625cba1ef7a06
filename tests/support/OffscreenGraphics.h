// Graphics for tests that draw for real: a hidden window with OpenGL, or the reason this machine cannot have one.
#pragma once

#include <string>

namespace engine {
class Graphics;
class World;
}  // namespace engine

namespace testing_support {

// Installs the graphics module with a hidden window of the size; null, with `why`, when there is no display or
// no OpenGL 3.3 (the caller skips the test then). A shown window presents every frame, and the backend checks
// OpenGL's error flag when it does.
engine::Graphics* InstallOffscreenGraphics(engine::World& world, int width, int height, std::string& why,
                                           bool shown = false);

}  // namespace testing_support
