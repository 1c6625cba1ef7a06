// A device-neutral input event; the SDL and scripted backends queue these and the input module applies them.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/input/KeyCode.h"

namespace engine {

struct InputEvent {
    enum class Type {
        MouseMove, MouseDown, MouseUp, MouseWheel,
        TouchDown, TouchMove, TouchUp, TouchCancel,
        KeyDown, KeyUp,
        CancelAll,  // focus lost: every touch is cancelled, every button and key let go
    };
    Type type = Type::MouseMove;
    glm::vec2 position{0.0f};  // pixels, origin at the bottom left; MouseWheel: the scroll amount
    int button = 0;            // 0 left, 1 right, 2 middle
    int64_t finger = 0;        // the device's finger id for touch events
    KeyCode key = KeyCode::None;
};

}  // namespace engine
