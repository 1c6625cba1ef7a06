// Static access to the current world's input, in the usual engine shape: touches, mouse, keys, named buttons.
#pragma once

#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class InputModule;

class Input {
public:
    static int TouchCount();
    // Touch i of this frame, oldest first. An index out of range asserts (release: an ended, empty touch and a
    // log line).
    static Touch GetTouch(int index);

    // Buttons 0 (primary), 1 (secondary), 2 (middle); another number asserts (release: reads false).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels, origin at the bottom left; z is 0.
    static glm::vec3 MousePosition();
    static glm::vec2 MouseScrollDelta();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKey();
    static bool AnyKeyDown();

    // Named buttons: "Fire1" (left mouse button, which the first touch also holds), "Fire2" (right),
    // "Fire3" (middle), "Jump" (Space), "Submit" (Return), "Cancel" (Escape). An unknown name asserts
    // (release: reads false, logged once).
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    // The module of the current world, made on first use; null when no world exists.
    static InputModule* Module();
};

}  // namespace engine
