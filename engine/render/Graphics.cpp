/*
 * Turns the world's cameras into one off-screen screen picture each frame and copies it to the
 * window, if there is a visible one. Installing settles on OpenGL or a null backend, after which
 * the rest runs the same way without asking which it has. A frame takes in window events, draws
 * the cameras and then the overlays, saves a requested screenshot, and presents last. Each camera
 * pass gathers draws from the renderers it can see, sorts them and hands them to the backend.
 * Screen's size is the shared truth: the window feeds it and the picture is resized to follow.
 */
#include "engine/render/Graphics.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// The six planes of the view (inside: dot(n, p) + d >= 0), from a clip-space matrix.
struct Frustum {
    // Not normalised: only the sign of a distance is used, so these values are no good for
    // measuring one.
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        // glm indexes by column, so after the transpose t[i] is row i of the matrix. Clip space
        // keeps -w <= x <= w, which gives the planes w + x >= 0 and w - x >= 0, and likewise for y
        // and z.
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
    }
    // Tests the box corner that lies furthest along each plane's normal; if even that is behind,
    // the box is out. With n = (1, 0, 0) and d = 1, a box of extent 1 centred at x = -3 gives -3 +
    // 1 + 1 = -1 and is culled, while one at -1.5 gives 0.5 and stays. A large box near a frustum
    // corner may pass although it is outside, which costs a draw but loses nothing.
    bool Intersects(const Bounds& b) const {
        for (const glm::vec4& p : planes) {
            const glm::vec3 n(p);
            if (glm::dot(n, b.center) + glm::dot(glm::abs(n), b.extents) + p.w < 0.0f) return false;
        }
        return true;
    }
};

// Corners at -1 and 1 span clip space when no matrix moves them, and v grows with y, so the bottom
// row of the source lands at the bottom.
std::shared_ptr<Mesh> MakeBlitQuad() {
    auto quad = std::make_shared<Mesh>("BlitQuad");
    quad->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    quad->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    quad->SetIndices({0, 1, 2, 0, 2, 3});
    return quad;
}

}  // namespace

Graphics& Graphics::Install(World& world, const GraphicsOptions& options) {
    // The options are ignored when the module already exists.
    if (Graphics* existing = world.GetModule<Graphics>()) return *existing;
    if (!options.headless) {
        std::string why;
        // If the window opens but OpenGL fails, the window closes at the end of this block and
        // `why` carries the reason to the warning. Asking for headless skips both attempts and the
        // warning.
        if (auto window = Window::Open(options.window, &why)) {
            if (auto gl = GlBackend::Create(*window, &why)) {
                const glm::ivec2 size = window->DrawableSize();
                Debug::Log("graphics: " + gl->DeviceName() + ", " + std::to_string(size.x) + "x" +
                           std::to_string(size.y) + (options.window.hidden ? " off-screen" : ""));
                return world.AddModule<Graphics>(std::move(gl), std::move(window), options.antiAliasing);
            }
        }
        Debug::LogWarning("no display (" + why + "): running headless");
    }
    return world.AddModule<Graphics>(std::make_unique<NullBackend>(), nullptr, 1);
}

Graphics::Graphics(std::unique_ptr<RenderBackend> backend, std::unique_ptr<Window> window, int antiAliasing)
    : _backend(backend ? std::move(backend) : std::make_unique<NullBackend>()), _window(std::move(window)) {
    // The size must reach Screen before the picture below is created from it.
    if (_window) {
        const glm::ivec2 size = _window->DrawableSize();
        Screen::SetSize(size.x, size.y, _window->PixelScale());
    }
    _screen = std::make_shared<RenderTexture>(Screen::Width(), Screen::Height(), 24, _window ? antiAliasing : 1);
    _screen->SetName("Screen");
    _blitQuad = MakeBlitQuad();
    _blitMaterial = Material::Create("Hidden/Blit", "Blit");
}

Graphics::~Graphics() {
    // The active target is a plain pointer, and it would dangle once the picture is gone.
    if (RenderTexture::Active() == _screen.get()) RenderTexture::SetActive(nullptr);
    RenderTexture::ClearTemporaryPool();
    // The backend goes before the window that holds its context.
    _backend.reset();
    if (_window) {
        _window.reset();
        Screen::Reset();  // without a window the picture is the default size again
    }
}

Graphics* Graphics::Current() { return World::Exists() ? World::Current().GetModule<Graphics>() : nullptr; }

bool Graphics::IsNull() const { return _backend->IsNull(); }

void Graphics::SyncScreenSize() {
    // Without a window, Screen's own size is kept and the picture still follows it.
    if (_window) {
        const glm::ivec2 size = _window->DrawableSize();
        if (size.x != Screen::Width() || size.y != Screen::Height())
            Screen::SetSize(size.x, size.y, _window->PixelScale());
    }
    if (_screen->Width() != Screen::Width() || _screen->Height() != Screen::Height())
        _screen->Resize(Screen::Width(), Screen::Height());
}

void Graphics::BeginFrame() {
    if (!_window) return;
    _window->PumpEvents();
    if (_window->ConsumeResized()) SyncScreenSize();
}

void Graphics::Render() {
    SyncScreenSize();
    // Cameras drawn by hand after this frame's Render add to the same counts until the next one.
    _stats = {};
    _backend->SetRenderTarget(*_screen);
    // Gives the picture defined contents even when no camera draws or clears.
    _backend->Clear(true, true, glm::vec4(0, 0, 0, 1));

    if (_cameraPassEnabled) RenderCameras();

    for (auto* list : {&_overlays, &_topOverlays}) {
        if (list->empty()) continue;
        // The cameras or the previous list may have left another target bound.
        _backend->SetRenderTarget(*_screen);
        for (size_t i = 0; i < list->size(); ++i) {
            // Called through a copy, and the loop goes by index, because an overlay may add or
            // remove overlays, itself included, and so move or destroy the stored function.
            auto overlay = (*list)[i].second;
            overlay(*this);
        }
    }
    if (!_pendingScreenshot.empty()) {
        // Emptied before saving, so a request is tried once even if the save fails. Coming after
        // the overlays, the file includes them.
        const std::string path = std::exchange(_pendingScreenshot, std::string());
        if (SaveScreenshot(path)) Debug::Log("screenshot saved to " + path);
    }
}

void Graphics::EndFrame() {
    if (_window && !_window->IsHidden()) _backend->Present(*_screen, *_window);
}

void Graphics::RenderCameras() {
    Camera::AllCameras(_cameras);
    // Cameras that feed textures first, so that the screen cameras can show what they made, then by depth;
    // stable and in place (a stable_sort takes a buffer every frame), for a handful of cameras.
    auto before = [](const Camera* a, const Camera* b) {
        const bool ta = a->TargetTexture() != nullptr, tb = b->TargetTexture() != nullptr;
        if (ta != tb) return ta;
        return a->Depth() < b->Depth();
    };
    // Insertion sort: screen cameras of depth 1 and 0 and a texture camera of depth 5 end up as
    // texture 5, screen 0, screen 1. Equal cameras never swap, so they keep the order they were
    // listed in.
    for (size_t i = 1; i < _cameras.size(); ++i)
        for (size_t j = i; j > 0 && before(_cameras[j], _cameras[j - 1]); --j) std::swap(_cameras[j], _cameras[j - 1]);
    // A component may render or destroy cameras while we draw; take the list as it is now.
    _cameraPass.assign(_cameras.begin(), _cameras.end());
    for (Camera* camera : _cameraPass) RenderCamera(*camera);
}

void Graphics::RenderCamera(Camera& camera) {
    // A camera rendered from inside another's rendering, more than four deep: most likely one renders itself.
    if (!TF_VERIFY(_depth <= 4, "Camera.Render: cameras rendering cameras too deeply; skipped")) return;
    // The outermost pass runs at depth 1, which selects the reusable lists below. Any return added
    // after this line must lower the count again.
    ++_depth;
    RenderTexture& target = camera.TargetTexture() ? *camera.TargetTexture() : *_screen;
    // Comes before the target is bound, as it may resize the picture.
    if (&target == _screen.get()) SyncScreenSize();
    _backend->SetRenderTarget(target);
    const glm::vec4 r = camera.PixelRect();
    // Rounded, not truncated: a width of 639.6 becomes 640.
    _backend->SetViewport(glm::ivec4(glm::round(r)));
    // Clearing only depth lets a camera draw over what earlier ones left in the target.
    switch (camera.ClearFlags()) {
        case CameraClearFlags::SolidColor: _backend->Clear(true, true, camera.BackgroundColor()); break;
        case CameraClearFlags::Depth: _backend->Clear(false, true, glm::vec4(0.0f)); break;
        case CameraClearFlags::Nothing: break;
    }

    PassUniforms pass;
    pass.view = camera.WorldToCameraMatrix();
    pass.projection = camera.ProjectionMatrix();
    pass.cameraPosition = camera.GetTransform().Position();
    // White light from the default direction stands in only when there is no main light; one with
    // zero intensity still counts and lights nothing.
    if (const Light* light = Light::Main()) {
        pass.lightDirection = light->Direction();
        pass.lightColor = light->Color() * light->Intensity();
    } else {
        pass.lightDirection = RenderSettings::DefaultLightDirection();
        pass.lightColor = glm::vec3(1.0f);
    }
    pass.ambient = RenderSettings::AmbientLight();
    pass.time = static_cast<float>(Time::CurrentTime());
    _backend->SetPass(pass);

    // A nested pass must not clobber the outer one's lists.
    DrawList nestedList;
    std::vector<Renderer*> nestedRenderers;
    DrawList& list = _depth == 1 ? _drawList : nestedList;
    std::vector<Renderer*>& renderers = _depth == 1 ? _renderers : nestedRenderers;
    list.Begin(camera);
    renderers.clear();
    World::Current().FindObjectsOfType(renderers);
    // Projection times view takes world positions to clip space, so the planes come out in world
    // space, like the bounds tested against them.
    const Frustum frustum(pass.projection * pass.view);
    for (Renderer* renderer : renderers) {
        if (!renderer->Enabled() || !camera.SeesLayer(renderer->GetGameObject().Layer())) continue;
        Bounds bounds;
        // A renderer that reports no bounds is drawn without culling. Disabled renderers and
        // hidden layers were skipped above and don't count as culled.
        if (renderer->GetWorldBounds(bounds) && !frustum.Intersects(bounds)) {
            ++_stats.culled;
            continue;
        }
        renderer->CollectDraws(list);
    }
    // Must precede DrawItems, which takes the list's order as the drawing order.
    list.Sort();
    _backend->DrawItems(list.Items().data(), list.Items().size());
    // Counts items, not backend calls: 100 items drawn by one instanced call still add 100.
    _stats.drawCalls += static_cast<int>(list.Items().size());
    ++_stats.cameras;
    --_depth;
}

// Replaces the backend's target, viewport and pass without restoring them, so whoever draws next
// must set its own. A material passed in keeps `source` as its main texture afterwards.
void Graphics::Blit(const std::shared_ptr<Texture>& source, RenderTexture* destination, Material* material) {
    RenderTexture& target = destination ? *destination : *_screen;
    _backend->SetRenderTarget(target);
    _backend->SetViewport({0, 0, target.Width(), target.Height()});
    Material& m = material ? *material : *_blitMaterial;
    m.SetMainTexture(source);
    PassUniforms pass;
    pass.time = static_cast<float>(Time::CurrentTime());
    _backend->SetPass(pass);
    _backend->Draw(*_blitQuad, m, glm::mat4(1.0f));
    // The blit material must not keep the source alive.
    if (!material) m.SetMainTexture(nullptr);
}

bool Graphics::ReadPixels(RenderTexture* source, const glm::ivec4& rect, std::vector<glm::u8vec4>& out) {
    RenderTexture& target = source ? *source : *_screen;
    if (!_backend->ReadPixels(target, rect, out)) {
        Debug::LogWarning("ReadPixels: the rectangle leaves the " + std::to_string(target.Width()) + "x" +
                          std::to_string(target.Height()) + " target");
        return false;
    }
    return true;
}

std::shared_ptr<Texture2D> Graphics::ReadScreen() {
    auto texture = std::make_shared<Texture2D>(_screen->Width(), _screen->Height());
    // Reads straight into the texture's own pixels; on failure the unfilled texture is dropped.
    if (!_backend->ReadPixels(*_screen, {0, 0, _screen->Width(), _screen->Height()}, texture->MutablePixels32()))
        return nullptr;
    texture->Apply();
    return texture;
}

// False when either the read or the PNG write fails.
bool Graphics::SaveScreenshot(const std::string& path) {
    const std::shared_ptr<Texture2D> picture = ReadScreen();
    return picture && picture->EncodeToPNG(path);
}

int Graphics::AddOverlay(std::function<void(Graphics&)> overlay) {
    // Both lists draw ids from one counter starting at 1, so an id names one overlay across the
    // two.
    _overlays.emplace_back(_nextOverlay, std::move(overlay));
    return _nextOverlay++;
}

int Graphics::AddTopOverlay(std::function<void(Graphics&)> overlay) {
    _topOverlays.emplace_back(_nextOverlay, std::move(overlay));
    return _nextOverlay++;
}

// Looks in both lists, since an id doesn't tell which one holds it; an unknown id changes nothing.
void Graphics::RemoveOverlay(int id) {
    std::erase_if(_overlays, [id](const auto& entry) { return entry.first == id; });
    std::erase_if(_topOverlays, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
