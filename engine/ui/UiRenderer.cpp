/*
 * Draws canvases by painting each into the shared painter and turning the resulting list into
 * meshes and materials. Overlay canvases are drawn straight to the screen target from a callback
 * registered with Graphics, while camera canvases are placed on a plane in front of their camera
 * and added to its draw list. One painter and one glyph atlas serve every canvas, so a canvas's
 * batches must be built before the next one is painted. BeginFrame rewinds the mesh and material
 * pools, and a pool entry is handed out once at most until it runs again.
 */
#include "engine/ui/UiRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// The tf_ names are not declared here and have to come from the engine's shader setup. Positions
// go through both matrices, so the same source serves overlay pixels and world-space points.
const char* const kUiVertex = R"(
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_UV = tf_UV;
    v_Color = tf_Color;
    gl_Position = tf_MatrixVP * tf_ObjectToWorld * vec4(tf_Position, 1.0);
}
)";

// _ClipRect is (xmin, ymin, xmax, ymax) in target pixels from the bottom left.
const char* const kUiFragment = R"(
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform vec4 _ClipRect;
void main() {
    vec2 p = gl_FragCoord.xy;
    if (p.x < _ClipRect.x || p.y < _ClipRect.y || p.x > _ClipRect.z || p.y > _ClipRect.w) discard;
    tf_FragColor = v_Color * texture(_MainTex, v_UV);
}
)";

// Made and registered on the first call, then shared by the pooled materials. Culling is off
// because the overlay projection flips y and with it the winding; depth writes are off so that
// overlapping shapes blend in draw order. BuildBatches sets the depth test per material.
std::shared_ptr<Shader> UiShader() {
    static std::shared_ptr<Shader> shader = [] {
        RenderState state;
        state.blend = BlendMode::Alpha;
        state.cull = CullMode::Off;
        state.zWrite = false;
        state.zTest = false;
        state.renderQueue = RenderQueue::Overlay;
        auto s = std::make_shared<Shader>("UI/Default", kUiVertex, kUiFragment, state);
        Shader::Register(s);
        return s;
    }();
    return shader;
}

// The reverse of UiPainter::Pack, to within its rounding: a channel of 128 comes back as about
// 0.502.
glm::vec4 FromPacked(ImU32 c) {
    return glm::vec4(static_cast<float>((c >> IM_COL32_R_SHIFT) & 0xFF), static_cast<float>((c >> IM_COL32_G_SHIFT) & 0xFF),
                     static_cast<float>((c >> IM_COL32_B_SHIFT) & 0xFF), static_cast<float>((c >> IM_COL32_A_SHIFT) & 0xFF)) /
           255.0f;
}

}  // namespace

const char* UiVertexSource() { return kUiVertex; }

UiRenderer::UiRenderer() : _painter(_fonts) {}

UiRenderer::~UiRenderer() = default;

UiRenderer* UiRenderer::Current() { return World::Exists() ? World::Current().GetModule<UiRenderer>() : nullptr; }

void UiRenderer::BeginFrame() {
    // Only the counters go back to zero; the meshes and materials stay allocated for reuse.
    _meshesUsed = _materialsUsed = _customUsed = 0;
    // Overlay and camera canvases both add to _draws during the frame, so the finished total is
    // saved before the count restarts.
    _lastDraws = _draws;
    _draws = 0;
    _fonts.NextFrame();
    Graphics* graphics = Graphics::Current();
    // The callback is registered only when the Graphics changes; doing it every frame would draw
    // the overlays several times over.
    if (graphics != _graphics) {
        _graphics = graphics;
        _overlayId = 0;
        if (graphics && !graphics->IsNull()) {
            _overlayId = graphics->AddOverlay([this](Graphics& g) { DrawOverlays(g); });
            _fonts.SetDeviceLimit(graphics->Backend().MaxTextureSize());
        }
    }
}

Mesh& UiRenderer::NextMesh() {
    if (_meshesUsed == _meshes.size()) {
        _meshes.push_back(std::make_unique<Mesh>("UiBatch"));
        _meshes.back()->SetDynamic(true);
    }
    // The pool holds pointers, so a mesh keeps its address when the vector grows and the batches
    // that point to it stay valid.
    return *_meshes[_meshesUsed++];
}

Material& UiRenderer::NextMaterial(const std::shared_ptr<Material>& custom) {
    if (custom) {
        // A copy per use, so that one material drawn twice with different textures keeps both.
        if (_customUsed == _customMaterials.size()) _customMaterials.push_back(nullptr);
        auto& slot = _customMaterials[_customUsed++];
        // Replaces the clone this slot held from an earlier frame.
        slot = custom->Clone();
        return *slot;
    }
    // A pooled material still carries the texture, clip and depth test of its last use, so
    // BuildBatches sets all three each time.
    if (_materialsUsed == _materials.size()) _materials.push_back(std::make_shared<Material>(UiShader(), "UiBatch"));
    return *_materials[_materialsUsed++];
}

void UiRenderer::PaintCanvas(Canvas& canvas, glm::vec2 target) {
    _items.clear();
    WalkCanvas(canvas, _items);
    // Glyphs first: a text that needs a new character or size rebuilds the atlas before anything is painted.
    for (const CanvasItem& item : _items) {
        PaintContext ctx{item.frame, item.group.alpha, item.clipped, item.clip};
        if (item.group.alpha > 0.0f) item.graphic->PreparePaint(_painter, ctx);
    }
    // This must come between the two loops: Begin copies the atlas's uvs and default font, which a
    // later rebuild would leave stale.
    _fonts.BuildIfNeeded();
    _painter.Begin(target);
    for (const CanvasItem& item : _items) {
        // The same alpha test as in the first loop, so nothing is painted without having been
        // prepared.
        if (item.group.alpha <= 0.0f) continue;
        _painter.SetClip(item.clipped, item.clip);
        PaintContext ctx{item.frame, item.group.alpha, item.clipped, item.clip};
        item.graphic->Paint(_painter, ctx);
    }
}

// Makes one batch per draw command, in list order, which is also the stacking order. toWorld
// receives list points, in pixels with y down. The batches only point to pool entries, so they
// must be used before the next BeginFrame.
template <class ToWorld>
void UiRenderer::BuildBatches(const ToWorld& toWorld, bool depthTest, std::vector<Batch>& out) {
    out.clear();
    const ImDrawList& list = _painter.List();
    const float h = _painter.TargetSize().y;
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
        if (cmd.UserCallback) {
            const auto index = static_cast<size_t>(reinterpret_cast<intptr_t>(cmd.UserCallbackData));
            // Positions start at one, so zero or a number past the table is no rectangle that
            // Custom stored.
            if (index == 0 || index > _painter.Customs().size()) continue;
            const UiPainter::CustomDraw& d = _painter.Customs()[index - 1];
            Mesh& mesh = NextMesh();
            auto& v = mesh.MutableVertices();
            auto& uv = mesh.MutableUVs();
            auto& col = mesh.MutableColors();
            auto& idx = mesh.MutableIndices();
            v.clear(), uv.clear(), col.clear(), idx.clear();
            mesh.MutableNormals().clear();
            const glm::vec2 corners[4] = {d.rect.min, {d.rect.min.x, d.rect.max.y}, d.rect.max, {d.rect.max.x, d.rect.min.y}};
            const glm::vec2 uvs[4] = {d.uvMin, {d.uvMin.x, d.uvMax.y}, d.uvMax, {d.uvMax.x, d.uvMin.y}};
            for (int i = 0; i < 4; ++i) {
                // Custom corners are y up, unlike the list's vertices, so they are flipped first
                // to give toWorld what it expects.
                v.push_back(toWorld(ImVec2(corners[i].x, h - corners[i].y)));
                uv.push_back(uvs[i]);
                col.push_back(d.color);
            }
            idx.insert(idx.end(), {0u, 1u, 2u, 0u, 2u, 3u});
            mesh.MarkChanged();
            Material& m = NextMaterial(d.material);
            // Without a texture of its own, the rectangle keeps whatever the cloned material had.
            if (d.texture) m.SetMainTexture(d.texture);
            // This clip is already y up from the bottom left, as the shader wants it, so it needs
            // no flip.
            m.SetVector("_ClipRect", {d.clip.min.x, d.clip.min.y, d.clip.max.x, d.clip.max.y});
            m.State().zTest = depthTest;
            m.State().zWrite = false;
            m.State().cull = CullMode::Off;
            out.push_back({&mesh, &m});
            continue;
        }
        // Starting a new command can leave an empty one behind; it would cost a mesh and a draw
        // for nothing.
        if (cmd.ElemCount == 0) continue;
        // The command's vertices are one run of the buffer: copy that run and rebase the indices.
        unsigned lo = ~0u, hi = 0;
        for (unsigned i = 0; i < cmd.ElemCount; ++i) {
            // Indices count from the command's own vertex offset: with offset 65000, indices 4, 5
            // and 6 mean vertices 65004 to 65006.
            const unsigned k = cmd.VtxOffset + list.IdxBuffer[static_cast<int>(cmd.IdxOffset + i)];
            lo = std::min(lo, k);
            hi = std::max(hi, k);
        }
        Mesh& mesh = NextMesh();
        auto& v = mesh.MutableVertices();
        auto& uv = mesh.MutableUVs();
        auto& col = mesh.MutableColors();
        auto& idx = mesh.MutableIndices();
        v.clear(), uv.clear(), col.clear(), idx.clear();
        mesh.MutableNormals().clear();
        for (unsigned k = lo; k <= hi; ++k) {
            const ImDrawVert& vert = list.VtxBuffer[static_cast<int>(k)];
            v.push_back(toWorld(vert.pos));
            uv.push_back({vert.uv.x, vert.uv.y});
            col.push_back(FromPacked(vert.col));
        }
        // In that example lo is 65004, so the new mesh's indices become 0, 1 and 2.
        for (unsigned i = 0; i < cmd.ElemCount; ++i)
            idx.push_back(cmd.VtxOffset + list.IdxBuffer[static_cast<int>(cmd.IdxOffset + i)] - lo);
        mesh.MarkChanged();
        Material& m = NextMaterial(nullptr);
        m.SetMainTexture(_painter.TextureOf(cmd.TextureId));
        // The list's clip rectangle is y down; the shader compares with y-up fragment positions.
        m.SetVector("_ClipRect", {cmd.ClipRect.x, h - cmd.ClipRect.w, cmd.ClipRect.z, h - cmd.ClipRect.y});
        m.State().zTest = depthTest;
        out.push_back({&mesh, &m});
    }
}

void UiRenderer::DrawOverlays(Graphics& graphics) {
    if (graphics.IsNull()) return;
    CollectRootCanvases(_roots);
    RenderTexture& screen = graphics.ScreenTarget();
    const glm::vec2 target(static_cast<float>(screen.Width()), static_cast<float>(screen.Height()));
    PassUniforms pass;
    // List points are pixels with y down; the projection flips them.
    pass.projection = glm::ortho(0.0f, target.x, target.y, 0.0f, -1.0f, 1.0f);
    RenderBackend& backend = graphics.Backend();
    // The loop runs over a copy, so a change to _roots while a canvas paints cannot disturb it.
    const std::vector<Canvas*> roots = _roots;
    for (Canvas* canvas : roots) {
        // A canvas in another mode but without a camera is drawn as an overlay too, rather than
        // not at all.
        const bool overlay = canvas->GetRenderMode() == RenderMode::ScreenSpaceOverlay || !canvas->WorldCamera();
        if (!overlay) continue;
        PaintCanvas(*canvas, target);
        BuildBatches([](ImVec2 p) { return glm::vec3(p.x, p.y, 0.0f); }, false, _batches);
        // Target and pass are set after painting and for each canvas, so drawing does not depend
        // on the state that painting left behind.
        backend.SetRenderTarget(screen);
        backend.SetPass(pass);
        // The vertices are already in target pixels, so the object matrix is the identity.
        for (const Batch& b : _batches) backend.Draw(*b.mesh, *b.material, glm::mat4(1.0f));
        _draws += static_cast<int>(_batches.size());
    }
}

void UiRenderer::CollectCameraCanvas(Canvas& canvas, DrawList& list) {
    Graphics* graphics = Graphics::Current();
    if (!graphics || graphics->IsNull()) return;
    const Camera& camera = list.GetCamera();
    // The canvas is laid out in pixels of what the camera renders to: its target texture if it has
    // one, else the screen.
    glm::vec2 target = Screen::Size();
    if (camera.TargetTexture())
        target = {static_cast<float>(camera.TargetTexture()->Width()), static_cast<float>(camera.TargetTexture()->Height())};
    PaintCanvas(canvas, target);
    const float distance = canvas.PlaneDistance();
    const float h = target.y;
    // List points go back to y up before the camera places them at the plane distance: with a
    // height of 720, list y 20 becomes screen y 700. The depth test is on, so nearer scene
    // geometry can cover the canvas.
    BuildBatches([&](ImVec2 p) { return camera.ScreenToWorldPoint({p.x, h - p.y, distance}); }, true, _batches);
    // All batches of the canvas share the point at its centre, so distance ranks none of them
    // before another.
    const glm::vec3 sortPoint = camera.ScreenToWorldPoint({target.x * 0.5f, target.y * 0.5f, distance});
    for (const Batch& b : _batches) list.AddWorldGeometry(*b.mesh, *b.material, sortPoint, canvas.SortingOrder());
    _draws += static_cast<int>(_batches.size());
}

}  // namespace engine
