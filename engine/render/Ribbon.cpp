/*
 * Turns a line of points into a flat strip of triangles facing the viewer and appends it to a
 * mesh. One pass over the points emits a pair of vertices across the line at each, carrying the
 * last usable directions forward. A second pass joins neighbouring pairs by index.
 */
#include "engine/render/Ribbon.h"

#include <cmath>

#include "engine/render/Mesh.h"

namespace engine {

void BuildRibbon(const std::vector<RibbonPoint>& points, const glm::vec3& viewPosition, const glm::vec3& viewForward,
                 bool orthographic, Mesh& out) {
    const size_t n = points.size();
    if (n < 2) return;
    auto& v = out.MutableVertices();
    auto& c = out.MutableColors();
    auto& uv = out.MutableUVs();
    auto& idx = out.MutableIndices();
    // Indices count from the vertices already in the mesh, so a strip can be added after other
    // geometry.
    const uint32_t base = static_cast<uint32_t>(v.size());
    glm::vec3 lastSide(0.0f);
    glm::vec3 lastTangent(0.0f);
    uint32_t emitted = 0;
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 p = points[i].position;
        // End points stand in for their missing neighbour: the first and last tangents span one
        // segment, the inner ones two.
        const glm::vec3 prev = points[i == 0 ? 0 : i - 1].position;
        const glm::vec3 next = points[i + 1 < n ? i + 1 : n - 1].position;
        glm::vec3 tangent = next - prev;
        const float tl = glm::length(tangent);
        tangent = tl > 1e-6f ? tangent / tl : lastTangent;
        const glm::vec3 toViewer = orthographic ? -viewForward : viewPosition - p;
        glm::vec3 side = glm::cross(tangent, toViewer);
        const float sl = glm::length(side);
        // Seen end-on the strip has no width direction: keep the previous one.
        side = sl > 1e-6f ? side / sl : lastSide;
        // `side` has length 1 or 0 here, so 0.5 merely tells the two apart.
        if (glm::length(side) < 0.5f) {
            // No direction to go by yet (a point on its own, or seen end-on from the start): any perpendicular.
            const glm::vec3 t = glm::length(tangent) > 0.5f ? tangent : glm::vec3(0, 1, 0);
            side = glm::normalize(glm::cross(t, std::abs(t.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0)));
        }
        lastSide = side;
        lastTangent = tangent;
        const glm::vec3 half = side * (points[i].width * 0.5f);
        v.push_back(p - half);
        v.push_back(p + half);
        c.push_back(points[i].color);
        c.push_back(points[i].color);
        uv.emplace_back(points[i].u, 0.0f);
        uv.emplace_back(points[i].u, 1.0f);
        ++emitted;
    }
    for (uint32_t i = 0; i + 1 < emitted; ++i) {
        const uint32_t a = base + 2 * i;
        // With base 0, segment 0 gives triangles 0-1-3 and 0-3-2, and segment 1 reuses vertices 2
        // and 3.
        idx.insert(idx.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    out.MarkChanged();
}

}  // namespace engine
