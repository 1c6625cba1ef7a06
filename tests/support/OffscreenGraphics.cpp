/*
 * Opens a window, builds the OpenGL backend on it and moves both into a new Graphics module of the
 * world; a failed step returns null with the reason in `why`, before the world is touched.
 */
#include "support/OffscreenGraphics.h"

#include "engine/app/Window.h"
#include "engine/core/World.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Graphics.h"

namespace testing_support {

engine::Graphics* InstallOffscreenGraphics(engine::World& world, int width, int height, std::string& why,
                                           bool shown) {
    engine::WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = !shown;
    options.resizable = false;
    auto window = engine::Window::Open(options, &why);
    if (!window) return nullptr;
    auto gl = engine::GlBackend::Create(*window, &why);
    if (!gl) return nullptr;
    return &world.AddModule<engine::Graphics>(std::move(gl), std::move(window), 1);
}

}  // namespace testing_support
