// One finger on the screen (or the mouse's left button acting as one) as seen during a frame.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

const char* TouchPhaseName(TouchPhase phase);

struct Touch {
    int fingerId = 0;             // small and stable while the finger is down; reused afterwards
    glm::vec2 position{0.0f};     // pixels, origin at the bottom left, y up
    glm::vec2 deltaPosition{0.0f};  // movement since the previous frame
    float deltaTime = 0.0f;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
    // Made by the mouse's left button rather than a finger: a pointer that means an absolute spot on the screen.
    bool fromMouse = false;
};

}  // namespace engine
