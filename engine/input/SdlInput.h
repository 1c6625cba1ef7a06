// Feeds SDL events from the window's event pump into the current world's input.
#pragma once

#include <SDL_events.h>

#include "engine/input/KeyCode.h"

namespace engine {

class SdlInput {
public:
    // Touch and mouse positions become pixels with the origin at the bottom left of the window's drawable.
    // Mouse events that SDL makes up from touches are skipped: the input module simulates those itself.
    static void FeedSdlEvent(const SDL_Event& event);
    // Call after pumping a frame's events: applies them at once (the frame start applies them otherwise).
    static void Update();
    static KeyCode KeyFromSdl(SDL_Keycode key);
};

}  // namespace engine
