/*
 * Stores a line's points and turns them into a camera-facing ribbon when draws are collected.
 * GetRibbonPoints converts the points to world space and gives each one a width and colour by its
 * fraction of the length. CollectDraws feeds that result, held in a reused scratch list, to
 * BuildRibbon and queues the mesh.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) { _positions.resize(static_cast<size_t>(std::max(count, 0))); }

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return glm::vec3(0.0f);
    return _positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= PositionCount()) return;
    _positions[static_cast<size_t>(index)] = position;
}

// Fraction t is clamped to 0..1, so widths never extrapolate. Widths 0.1 to 0.3 with multiplier 2
// give 0.4 at t = 0.5.
float LineRenderer::WidthAt(float t) const {
    return (_startWidth + (_endWidth - _startWidth) * std::clamp(t, 0.0f, 1.0f)) * _widthMultiplier;
}

void LineRenderer::GetRibbonPoints(std::vector<RibbonPoint>& out) const {
    out.clear();
    if (_positions.size() < 2) return;
    const glm::mat4 toWorld = _useWorldSpace ? glm::mat4(1.0f) : GetTransform().LocalToWorldMatrix();
    // A loop visits the first point again at the end; the modulo in point() wraps that extra index
    // back to 0.
    const size_t n = _positions.size() + (_loop ? 1 : 0);
    const auto point = [&](size_t i) {
        return glm::vec3(toWorld * glm::vec4(_positions[i % _positions.size()], 1.0f));
    };
    // The total length is needed before any fraction can be computed, hence two passes. Points at
    // x = 0, 1 and 4 get t = 0, 0.25 and 1.
    float total = 0.0f;
    for (size_t i = 1; i < n; ++i) total += glm::distance(point(i - 1), point(i));
    float run = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) run += glm::distance(point(i - 1), point(i));
        // A line with no length spreads the gradient over its points instead.
        const float t = total > 1e-6f ? run / total : static_cast<float>(i) / static_cast<float>(n - 1);
        out.push_back({point(i), WidthAt(t), ColorAt(t), t});
    }
}

void LineRenderer::CollectDraws(DrawList& list) {
    GetRibbonPoints(_scratch);
    if (_scratch.size() < 2) return;
    Mesh& mesh = list.AcquireDynamicMesh();
    const Camera& camera = list.GetCamera();
    BuildRibbon(_scratch, list.CameraPosition(), list.CameraForward(), camera.Orthographic(), mesh);
    if (mesh.VertexCount() == 0) return;
    // The centre passed on the next line comes from these bounds, so they are refreshed after the
    // ribbon is built.
    mesh.RecalculateBounds();
    list.AddWorldGeometry(mesh, DrawMaterial(), mesh.GetBounds().center, SortingOrder());
}

const std::shared_ptr<Material>& LineRenderer::DefaultMaterial() const { return DefaultMaterials::Sprite(); }

}  // namespace engine
