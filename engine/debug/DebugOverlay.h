// Dear ImGui windows over the game for testers: opened and closed with a key, fed from the world's input (so
// scripted input drives it in tests), drawn last into the screen image (so screenshots show it), and holding
// the pointer while it is over a window so that clicks there do not reach the game.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/KeyCode.h"

struct ImGuiContext;

namespace engine {

class Graphics;

class DebugOverlay final : public WorldModule {
public:
    static constexpr KeyCode kToggleKey = KeyCode::F1;
    static constexpr KeyCode kOtherToggleKey = KeyCode::BackQuote;

    // The overlay of the world, made on first use.
    static DebugOverlay& Install(World& world);
    DebugOverlay() = default;
    ~DebugOverlay() override;
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    // Called every frame while the overlay is open, between the frame's begin and end of Dear ImGui: draws
    // windows and runs what their buttons ask.
    using Window = std::function<void()>;
    int AddWindow(Window window);
    void RemoveWindow(int id);

    bool IsOpen() const { return _open; }
    void SetOpen(bool open);
    // Whether the pointer was over one of the windows this frame (then the game did not get it).
    bool HoldsPointer() const { return _holdsPointer; }

    void BeginFrame() override;

private:
    void EnsureContext();
    void Draw(Graphics& graphics);

    ImGuiContext* _context = nullptr;
    bool _open = false;
    bool _holdsPointer = false;
    bool _rendererReady = false;
    bool _hasFrame = false;
    int _overlayId = 0;
    int _nextWindow = 1;
    std::vector<std::pair<int, Window>> _windows;
};

}  // namespace engine
