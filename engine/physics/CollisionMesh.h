// Triangles a MeshCollider is built from, shared by every collider (and copy) that uses them.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bounds.h"

namespace engine {

class CollisionMesh {
public:
    // Triangles with an index out of range, and a trailing partial triangle, are dropped with a log line.
    CollisionMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices);

    const std::vector<glm::vec3>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    int TriangleCount() const { return static_cast<int>(_indices.size() / 3); }
    const Bounds& LocalBounds() const { return _bounds; }

    // Points of the convex hull shrunk inwards by `margin`, so that the hull plus Bullet's margin matches the
    // mesh. Computed once per margin and kept.
    const std::vector<glm::vec3>& ShrunkHull(float margin) const;

private:
    std::vector<glm::vec3> _vertices;
    std::vector<uint32_t> _indices;
    Bounds _bounds;
    mutable std::vector<glm::vec3> _hull;
    mutable float _hullMargin = -1.0f;
};

}  // namespace engine
