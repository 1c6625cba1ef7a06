/*
 * Filters a triangle list once, on construction, so that the stored indices come in whole triples
 * within the vertex range. Vertices are kept as given, even non-finite ones, because removing any
 * would shift the indices. ShrunkHull builds its points on demand and keeps one result, so a call
 * with another margin overwrites what an earlier returned reference shows.
 */
#include "engine/physics/CollisionMesh.h"

#include <LinearMath/btConvexHullComputer.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

CollisionMesh::CollisionMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices)
    : _vertices(std::move(vertices)) {
    size_t dropped = indices.size() % 3;
    _indices.reserve(indices.size() - dropped);
    const size_t n = _vertices.size();
    // Adding to i avoids subtracting from an empty size. With 8 indices i takes 0 and 3, leaving
    // the last two out.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= n || indices[i + 1] >= n || indices[i + 2] >= n) {
            dropped += 3;
            continue;
        }
        _indices.insert(_indices.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    if (dropped > 0)
        Debug::LogWarning("CollisionMesh: dropped " + std::to_string(dropped) +
                          " indices that do not make whole triangles of the " + std::to_string(n) + " vertices");
    bool first = true;
    glm::vec3 min(0.0f), max(0.0f);
    for (const glm::vec3& v : _vertices) {
        // One NaN or infinity would spoil the whole box. With no finite vertex the bounds collapse
        // to the origin.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) continue;
        min = first ? v : glm::min(min, v);
        max = first ? v : glm::max(max, v);
        first = false;
    }
    _bounds = Bounds::FromMinMax(min, max);
}

const std::vector<glm::vec3>& CollisionMesh::ShrunkHull(float margin) const {
    // The initial -1 makes the first call with a real margin compute.
    if (margin == _hullMargin) return _hull;
    _hullMargin = margin;
    _hull.clear();
    // Fewer than four points enclose no volume, so they are returned unshrunk.
    if (_vertices.size() < 4) {
        _hull = _vertices;
        return _hull;
    }
    btConvexHullComputer computer;
    // Never shrink by more than a quarter of the hull's size (thin meshes would vanish).
    computer.compute(&_vertices[0].x, static_cast<int>(sizeof(glm::vec3)), static_cast<int>(_vertices.size()),
                     margin, 0.25f);
    _hull.reserve(static_cast<size_t>(computer.vertices.size()));
    for (int i = 0; i < computer.vertices.size(); ++i) {
        const btVector3& v = computer.vertices[i];
        _hull.emplace_back(v.x(), v.y(), v.z());
    }
    if (_hull.empty()) _hull = _vertices;
    return _hull;
}

}  // namespace engine
