// The rendering module of the world: owns the window and backend, draws every camera after LateUpdate, then
// shows the picture at the end of the frame. Read-back, blits and screenshots go through it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/app/Window.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class RenderBackend;
class RenderTexture;
class Renderer;
class Texture;
class Texture2D;

struct GraphicsOptions {
    bool headless = false;  // never try a window: the null backend
    WindowOptions window;   // size, title, hidden (off-screen), vsync
    int antiAliasing = 4;   // samples per pixel of the screen picture
};

class Graphics final : public WorldModule {
public:
    // Adds the module to the world: an OpenGL window when one can be opened, otherwise the null backend, and
    // then one log line says why the game runs headless. A world that has the module keeps it.
    static Graphics& Install(World& world, const GraphicsOptions& options = {});
    Graphics(std::unique_ptr<RenderBackend> backend, std::unique_ptr<Window> window, int antiAliasing = 1);
    ~Graphics() override;

    // The current world's module, or null.
    static Graphics* Current();

    RenderBackend& Backend() { return *_backend; }
    bool IsNull() const;
    Window* GetWindow() const { return _window.get(); }
    // The picture of the screen cameras (drawn off-screen, then copied to the window).
    RenderTexture& ScreenTarget() { return *_screen; }

    void BeginFrame() override;
    void Render() override;
    void EndFrame() override;

    // Off: Render skips the cameras (no culling, no draw lists), for a run that never shows a picture; cameras
    // rendered by hand still draw. On by default, so that tests count draws through the null backend.
    void SetCameraPassEnabled(bool on) { _cameraPassEnabled = on; }
    bool CameraPassEnabled() const { return _cameraPassEnabled; }

    // Draws one camera now into its target or the screen picture.
    void RenderCamera(Camera& camera);
    // Draws `source` over the whole of `destination` (null: the screen) through the material, which receives it
    // as "_MainTex"; without a material, a plain copy.
    void Blit(const std::shared_ptr<Texture>& source, RenderTexture* destination, Material* material = nullptr);
    // RGBA8 pixels of a rectangle of the target (null: the screen picture), bottom row first.
    bool ReadPixels(RenderTexture* source, const glm::ivec4& rect, std::vector<glm::u8vec4>& out);
    // A copy of the last screen picture.
    std::shared_ptr<Texture2D> ReadScreen();
    // Saves the last screen picture as PNG now.
    [[nodiscard]] bool SaveScreenshot(const std::string& path);
    // Saves the picture of the next frame once it is drawn.
    void CaptureScreenshot(std::string path) { _pendingScreenshot = std::move(path); }

    // Drawn into the screen picture after every camera (interface layers, the debug panel).
    int AddOverlay(std::function<void(Graphics&)> overlay);
    // Drawn after every other overlay, whenever those were added (a debug window over menus and effects).
    int AddTopOverlay(std::function<void(Graphics&)> overlay);
    void RemoveOverlay(int id);

    struct FrameStats {
        int cameras = 0;
        int drawCalls = 0;
        int culled = 0;  // outside the camera's view
    };
    // Counts of the last Render (or of the cameras drawn by hand since).
    const FrameStats& LastFrameStats() const { return _stats; }

private:
    void SyncScreenSize();
    // Every camera of the world, those that feed textures first, then by depth.
    void RenderCameras();

    std::unique_ptr<RenderBackend> _backend;
    std::unique_ptr<Window> _window;
    std::shared_ptr<RenderTexture> _screen;
    std::shared_ptr<Mesh> _blitQuad;
    std::shared_ptr<Material> _blitMaterial;
    DrawList _drawList;
    std::vector<Camera*> _cameras;
    std::vector<Camera*> _cameraPass;  // the cameras of this frame's pass, kept so that a frame allocates nothing
    std::vector<Renderer*> _renderers;
    std::vector<std::pair<int, std::function<void(Graphics&)>>> _overlays;
    std::vector<std::pair<int, std::function<void(Graphics&)>>> _topOverlays;
    int _nextOverlay = 1;
    std::string _pendingScreenshot;
    FrameStats _stats;
    bool _cameraPassEnabled = true;
    int _depth = 0;  // nested RenderCamera calls (a component rendering a camera by hand)
};

}  // namespace engine
