/*
 * Translates SDL events into InputEvents and queues them on the current world's InputModule.
 * FeedSdlEvent picks the event type, converts positions to pixels with a bottom-left origin and
 * hands the result to Push; Update then applies what has been queued. Without a world, both do
 * nothing lasting: events are dropped, not kept for later.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputModule.h"

namespace engine {

namespace {

struct WindowScale {
    float sx = 1.0f;
    float sy = 1.0f;
    float pixelHeight = 0.0f;
    float pixelWidth = 0.0f;
};

// Ratio of pixels to window units, which differ on high-density displays. An unknown window id
// falls back to the window with mouse focus, then keyboard focus; with no window or an empty one,
// the scales stay 1 and the pixel sizes 0.
WindowScale ScaleOf(Uint32 windowId) {
    WindowScale s;
    SDL_Window* window = windowId != 0 ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!window) window = SDL_GetMouseFocus();
    if (!window) window = SDL_GetKeyboardFocus();
    if (!window) return s;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowSizeInPixels(window, &pw, &ph);
    if (w > 0 && h > 0 && pw > 0 && ph > 0) {
        s.sx = static_cast<float>(pw) / static_cast<float>(w);
        s.sy = static_cast<float>(ph) / static_cast<float>(h);
        s.pixelWidth = static_cast<float>(pw);
        s.pixelHeight = static_cast<float>(ph);
    }
    return s;
}

// SDL counts y downwards from the top, so it is flipped here. In an 800 x 600 window with 1600 x
// 1200 pixels, the point (100, 50) becomes (200, 1200 - 100) = (200, 1100).
glm::vec2 FromWindowPoint(Uint32 windowId, int x, int y) {
    const WindowScale s = ScaleOf(windowId);
    return {static_cast<float>(x) * s.sx, s.pixelHeight - static_cast<float>(y) * s.sy};
}

// SDL numbers the middle button before the right one, so the index cannot be had by subtraction.
// Other buttons give -1, which FeedSdlEvent drops.
int ButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

void Push(const InputEvent& e) {
    if (!World::Exists()) return;
    World::Current().GetOrAddModule<InputModule>().Queue(e);
}

}  // namespace

// Letters, digits and F1 to F12 are consecutive in both SDL and KeyCode, so an offset is enough:
// SDLK_d is A + 3, which is D. The remaining keys are matched one by one, and one without a match
// gives None.
KeyCode SdlInput::KeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_QUOTE: return KeyCode::Quote;
        case SDLK_COMMA: return KeyCode::Comma;
        case SDLK_MINUS: return KeyCode::Minus;
        case SDLK_PERIOD: return KeyCode::Period;
        case SDLK_SLASH: return KeyCode::Slash;
        case SDLK_SEMICOLON: return KeyCode::Semicolon;
        case SDLK_EQUALS: return KeyCode::Equals;
        case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
        case SDLK_BACKSLASH: return KeyCode::Backslash;
        case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        default: return KeyCode::None;
    }
}

// Leaving the switch with break queues the event, while return discards it.
void SdlInput::FeedSdlEvent(const SDL_Event& event) {
    InputEvent e;
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // SDL can make mouse events out of touches. InputModule does its own mouse simulation
            // from the finger events, so letting these through would report one touch twice.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            e.type = InputEvent::Type::MouseMove;
            e.position = FromWindowPoint(event.motion.windowID, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) return;
            e.button = ButtonIndex(event.button.button);
            if (e.button < 0) return;
            e.type = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
            e.position = FromWindowPoint(event.button.windowID, event.button.x, event.button.y);
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            e.type = InputEvent::Type::MouseWheel;
            e.position = {event.wheel.preciseX, event.wheel.preciseY};
            // With flipped scrolling SDL reports the amounts with the opposite sign; negating them
            // gives the same direction for both settings.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) e.position = -e.position;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse already acts as a touch
            const WindowScale s = ScaleOf(event.tfinger.windowID);
            e.type = event.type == SDL_FINGERDOWN     ? InputEvent::Type::TouchDown
                     : event.type == SDL_FINGERMOTION ? InputEvent::Type::TouchMove
                                                      : InputEvent::Type::TouchUp;
            e.finger = static_cast<int64_t>(event.tfinger.fingerId);
            // SDL gives finger positions as fractions of the window from 0 to 1. At 1600 x 1200
            // pixels, (0.25, 0.25) becomes (400, 900).
            e.position = {event.tfinger.x * s.pixelWidth, (1.0f - event.tfinger.y) * s.pixelHeight};
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A repeat changes no state, but queued in the frame of its key's press it would make
            // MustWait hold back everything behind it.
            if (event.key.repeat) return;
            e.type = event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            e.key = KeyFromSdl(event.key.keysym.sym);
            if (e.key == KeyCode::None) return;
            break;
        case SDL_WINDOWEVENT:
            // Letting everything go on focus loss keeps a key or button from staying held if its
            // release never arrives here.
            if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
            e.type = InputEvent::Type::CancelAll;
            break;
        default:
            return;
    }
    Push(e);
}

// If the frame has already started, the queued events are added to it, except those MustWait holds
// back for the next frame.
void SdlInput::Update() {
    if (!World::Exists()) return;
    World::Current().GetOrAddModule<InputModule>().ApplyPending();
}

}  // namespace engine
