// Draws the canvases: overlay canvases into the screen picture after every camera (through the graphics
// module's overlay hook), camera-space canvases inside their camera's pass so that 3D objects in front of the
// plane cover them. With the null renderer nothing is drawn; layout and input do not depend on drawing.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/UiFontAtlas.h"
#include "engine/ui/UiPainter.h"

namespace engine {

class Camera;
class Canvas;
class DrawList;
class Graphics;
class Material;
class Mesh;

class UiRenderer final : public WorldModule {
public:
    UiRenderer();
    ~UiRenderer() override;

    static UiRenderer* Current();

    void BeginFrame() override;
    // Engine use: the overlay pass.
    void DrawOverlays(Graphics& graphics);
    // Engine use: a camera-space canvas's shapes for its camera's pass.
    void CollectCameraCanvas(Canvas& canvas, DrawList& list);

    UiFontAtlas& Fonts() { return _fonts; }
    // Draws made in the last frame (one per texture or clip change).
    int LastDrawCount() const { return _lastDraws; }

private:
    struct Batch {
        Mesh* mesh = nullptr;
        Material* material = nullptr;
    };
    // Paints one root canvas into _painter (preparing glyphs first).
    void PaintCanvas(Canvas& canvas, glm::vec2 target);
    // Turns the painter's list into meshes; `toWorld` maps list points (y down) to mesh positions.
    template <class ToWorld>
    void BuildBatches(const ToWorld& toWorld, bool depthTest, std::vector<Batch>& out);
    Mesh& NextMesh();
    Material& NextMaterial(const std::shared_ptr<Material>& custom);

    UiFontAtlas _fonts;
    UiPainter _painter;
    std::vector<CanvasItem> _items;
    std::vector<Canvas*> _roots;
    std::vector<Batch> _batches;
    std::vector<std::unique_ptr<Mesh>> _meshes;
    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<std::shared_ptr<Material>> _customMaterials;  // copies of raw images' materials, per use
    size_t _meshesUsed = 0;
    size_t _materialsUsed = 0;
    size_t _customUsed = 0;
    int _overlayId = 0;
    Graphics* _graphics = nullptr;
    int _draws = 0;
    int _lastDraws = 0;
};

// The vertex stage of every interface shader: pass matrices for the position, UV and the widget's colour
// (with its groups' alpha) passed on as v_UV and v_Color. Custom interface materials pair their fragment
// stage with it.
const char* UiVertexSource();

}  // namespace engine
