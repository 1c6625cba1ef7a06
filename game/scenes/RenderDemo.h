// A showcase of the render layer in a portrait frame: lit numbered balls resting on a board, an aiming line with
// a colour gradient that follows a tweened shooter ball, and a looping particle burst where two balls merge.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "game/scenes/CommandLine.h"

namespace engine {
class Camera;
}

namespace Tierfall {

struct RenderDemoBall {
    glm::vec3 position{0.0f};
    float radius = 0.5f;
    glm::vec4 color{1.0f};
    int number = 2;
};

// Where things are, for whoever checks the picture.
struct RenderDemoLayout {
    engine::Camera* camera = nullptr;
    std::vector<RenderDemoBall> balls;  // the resting balls (the shooter's ball moves)
    glm::vec4 backgroundBottom{0.0f};   // the backdrop blends from this at the bottom of the view...
    glm::vec4 backgroundTop{0.0f};      // ...to this at the top
};

// Builds the scene in the current world; works on any graphics backend, including none.
RenderDemoLayout BuildRenderDemo();
// `tierfall --demo render`: needs a display. A click or tap bursts particles there; Escape quits.
// Returns the exit status (1 when no window can be opened or the screenshot cannot be saved).
int RunRenderDemo(const CommandLine& options);

}  // namespace Tierfall
