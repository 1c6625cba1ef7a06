// The game's window: an SDL window with an OpenGL 3.3 core context; forwards focus, pause and quit to the game.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowOptions {
    std::string title = "Tierfall";
    std::string icon = "icons/tierfall.png";  // a PNG under the assets folder; empty: the desktop's default
    int width = 540;   // window points; portrait like a phone
    int height = 960;
    bool hidden = false;  // never shown: off-screen rendering for tests and captures
    bool resizable = true;
    bool vsync = true;
};

class Window {
public:
    // Null when there is no display or no OpenGL 3.3 core context; `error` then says why.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return _window; }
    void* GLContext() const { return _context; }
    bool IsHidden() const { return _hidden; }

    glm::ivec2 Size() const;          // in window points (mouse coordinates)
    glm::ivec2 DrawableSize() const;  // in pixels
    float PixelScale() const;         // drawable pixels per point

    void Swap();

    // Drains SDL's event queue. Focus changes go to World::SendApplicationFocus, minimising and restoring (and
    // the mobile background events) to World::SendApplicationPause, a close request to Application::Quit; then
    // every event goes to the listeners (input).
    void PumpEvents();
    // True once after the drawable size changed.
    bool ConsumeResized();
    bool HasFocus() const { return _focused; }
    bool IsPaused() const { return _paused; }

    using EventListener = std::function<void(const SDL_Event&)>;
    static int AddEventListener(EventListener listener);
    static void RemoveEventListener(int id);

    // Engine use: what one event does to the window's state (PumpEvents calls it for each event).
    void HandleEvent(const SDL_Event& event);

private:
    Window() = default;
    void SetFocus(bool focused);
    void SetPaused(bool paused);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _hidden = false;
    bool _showAtSwap = false;
    bool _focused = true;  // the application loop starts by telling the game it has focus
    bool _paused = false;
    bool _resized = false;
};

}  // namespace engine
