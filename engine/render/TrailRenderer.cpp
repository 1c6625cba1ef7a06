/*
 * Records where an object has been and draws the path as a ribbon that changes width and colour
 * with age. LateUpdate drops expired points and adds new ones at the back, so the list stays
 * oldest first. When a camera's draws are collected, the points are turned into ribbon points,
 * newest first, and BuildRibbon makes a mesh facing that camera.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"

namespace engine {

glm::vec3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return glm::vec3(0.0f);
    return _points[static_cast<size_t>(index)].position;
}

// Stamped with the current time, which keeps the list in order of age as Expire requires.
void TrailRenderer::AddPosition(const glm::vec3& position) { _points.push_back({position, engine::Time::CurrentTime()}); }

// Points are ordered by time, so the search can stop at the first one still alive.
void TrailRenderer::Expire(double now) {
    const double life = std::max(_time, 0.0f);
    size_t dead = 0;
    while (dead < _points.size() && now - _points[dead].time > life) ++dead;
    if (dead > 0) _points.erase(_points.begin(), _points.begin() + static_cast<long>(dead));
}

void TrailRenderer::LateUpdate() {
    const double now = engine::Time::CurrentTime();
    // Runs before the emitting check so that a stopped trail still fades away.
    Expire(now);
    if (!_emitting) return;
    const glm::vec3 head = GetTransform().Position();
    if (_points.empty() || glm::distance(_points.back().position, head) >= _minVertexDistance)
        _points.push_back({head, now});
}

void TrailRenderer::GetRibbonPoints(std::vector<RibbonPoint>& out) const {
    out.clear();
    const double now = engine::Time::CurrentTime();
    // The lower limit keeps the division by `life` valid when the time is zero or negative.
    const float life = std::max(_time, 1e-4f);
    const auto add = [&](const glm::vec3& p, double born) {
        const float t = std::clamp(static_cast<float>((now - born) / life), 0.0f, 1.0f);
        // With the default widths and 5 seconds of life, a point aged 2.5 has t = 0.5 and width
        // 0.25.
        const float width = (_startWidth + (_endWidth - _startWidth) * t) * _widthMultiplier;
        out.push_back({p, width, _gradient.Evaluate(t), t});
    };
    // Newest first, so that the strip starts at the object.
    if (_emitting && IsActiveAndEnabled()) {
        const glm::vec3 head = GetTransform().Position();
        // A head lying on the last point would add a segment of no length, so it is left out.
        if (_points.empty() || glm::distance(_points.back().position, head) > 1e-5f) add(head, now);
    }
    for (auto it = _points.rbegin(); it != _points.rend(); ++it)
        if (now - it->time <= life) add(it->position, it->time);
}

void TrailRenderer::CollectDraws(DrawList& list) {
    GetRibbonPoints(_scratch);
    if (_scratch.size() < 2) return;
    Mesh& mesh = list.AcquireDynamicMesh();
    BuildRibbon(_scratch, list.CameraPosition(), list.CameraForward(), list.GetCamera().Orthographic(), mesh);
    if (mesh.VertexCount() == 0) return;
    // The centre of these bounds is passed on as the draw's position, so they must be up to date
    // first.
    mesh.RecalculateBounds();
    list.AddWorldGeometry(mesh, DrawMaterial(), mesh.GetBounds().center, SortingOrder());
}

const std::shared_ptr<Material>& TrailRenderer::DefaultMaterial() const { return DefaultMaterials::Sprite(); }

}  // namespace engine
