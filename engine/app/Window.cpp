#include "engine/app/Window.h"

#include <SDL.h>
#include <stb_image.h>

#include <string_view>
#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Assets.h"

namespace engine {

namespace {
std::vector<std::pair<int, Window::EventListener>>& Listeners() {
    static std::vector<std::pair<int, Window::EventListener>> listeners;
    return listeners;
}
int g_nextListener = 1;

// SDL's video stays up once started, for the rest of the process: quitting it unloads the X and GL driver
// libraries, and a second window (tests open many) would pay to load them again.
bool StartVideo(std::string& why) {
    static bool started = false;
    if (started) return true;
#ifdef __linux__
    // Our OpenGL loader works through GLX, which only the X11 driver offers; asking for it up front also keeps
    // the other drivers' probes from printing their own complaints when there is no display. SDL_VIDEODRIVER
    // in the environment still wins.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_DEFAULT);
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("SDL cannot start video: ") + SDL_GetError();
        return false;
    }
#ifdef __linux__
    // A driver chosen through the environment may still be one without GLX.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) != "x11") {
        why = std::string("no X display (SDL video driver \"") + (driver ? driver : "none") + "\")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
#endif
    started = true;
    return true;
}

// The window manager's icon for the window; without the file the desktop shows its default, and the log says why.
void SetIcon(SDL_Window* window, const std::string& asset) {
    const std::string path = Assets::Path(asset);
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        Debug::LogWarning("no window icon: cannot load " + path);
        return;
    }
    if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
        SDL_FreeSurface(surface);
    }
    stbi_image_free(pixels);
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
    const auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
        if (error) *error = why;
        return nullptr;
    };
    if (std::string why; !StartVideo(why)) return fail(why);

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene is drawn into an off-screen target and copied to the window, which needs no depth of its own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    // A window is mapped at its first swap, with the first frame in it: shown at once, it would stand black (or
    // hold whatever the desktop left there) until the game has built its first scene.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    const int w = options.width > 0 ? options.width : 540;
    const int h = options.height > 0 ? options.height : 960;
    SDL_Window* sdlWindow =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!sdlWindow) {
        return fail(std::string("SDL cannot open a window: ") + SDL_GetError());
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context) {
        std::string why = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(sdlWindow);
        return fail(why);
    }
    SDL_GL_MakeCurrent(sdlWindow, context);
    if (!options.hidden && !options.icon.empty()) SetIcon(sdlWindow, options.icon);
    SDL_GL_SetSwapInterval(options.vsync && !options.hidden ? 1 : 0);

    std::unique_ptr<Window> window(new Window());
    window->_window = sdlWindow;
    window->_context = context;
    window->_hidden = options.hidden;
    window->_showAtSwap = !options.hidden;
    return window;
}

Window::~Window() {
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(_window);
}

glm::ivec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {w, h};
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

float Window::PixelScale() const {
    const glm::ivec2 points = Size();
    const glm::ivec2 pixels = DrawableSize();
    return points.x > 0 ? static_cast<float>(pixels.x) / static_cast<float>(points.x) : 1.0f;
}

void Window::Swap() {
    // SDL waits for the window to be mapped, so the swap that follows lands on screen.
    if (std::exchange(_showAtSwap, false)) SDL_ShowWindow(_window);
    SDL_GL_SwapWindow(_window);
}

bool Window::ConsumeResized() { return std::exchange(_resized, false); }

void Window::SetFocus(bool focused) {
    if (focused == _focused) return;
    _focused = focused;
    if (World::Exists()) World::Current().SendApplicationFocus(focused);
}

void Window::SetPaused(bool paused) {
    if (paused == _paused) return;
    _paused = paused;
    if (World::Exists()) World::Current().SendApplicationPause(paused);
}

void Window::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            Application::Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID != SDL_GetWindowID(_window)) break;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocus(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: SetFocus(false); break;
                case SDL_WINDOWEVENT_MINIMIZED: SetPaused(true); break;
                case SDL_WINDOWEVENT_RESTORED: SetPaused(false); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: _resized = true; break;
                case SDL_WINDOWEVENT_CLOSE: Application::Quit(); break;
                default: break;
            }
            break;
        default:
            break;
    }
}

void Window::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        HandleEvent(event);
        // Index loop: a listener may add or remove listeners.
        auto& listeners = Listeners();
        for (size_t i = 0; i < listeners.size(); ++i) {
            EventListener listener = listeners[i].second;
            listener(event);
        }
    }
}

int Window::AddEventListener(EventListener listener) {
    const int id = g_nextListener++;
    Listeners().emplace_back(id, std::move(listener));
    return id;
}

void Window::RemoveEventListener(int id) {
    std::erase_if(Listeners(), [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
