/*
 * Holds geometry arrays and stamps the mesh with a new version whenever a setter, Clear or
 * RecalculateNormals changes them. Versions come from one counter shared by all callers, so two
 * stamps do not coincide. Arrays can be set in any order and may disagree in between; IsValid
 * checks the finished combination.
 */
#include "engine/render/Mesh.h"

#include <atomic>

namespace engine {

// Relaxed ordering is enough because callers need distinct numbers, not synchronisation of other
// data.
uint64_t NextResourceVersion() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Bounds follow the positions here; edits made through MutableVertices need their own
// RecalculateBounds call.
void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
    _vertices = std::move(vertices);
    RecalculateBounds();
    MarkChanged();
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
    _normals = std::move(normals);
    MarkChanged();
}

void Mesh::SetUVs(std::vector<glm::vec2> uvs) {
    _uvs = std::move(uvs);
    MarkChanged();
}

void Mesh::SetColors(std::vector<glm::vec4> colors) {
    _colors = std::move(colors);
    MarkChanged();
}

void Mesh::SetIndices(std::vector<uint32_t> indices, MeshTopology topology) {
    _indices = std::move(indices);
    _topology = topology;
    MarkChanged();
}

void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _uvs.clear();
    _colors.clear();
    _indices.clear();
    _bounds = {};
    MarkChanged();
}

// An incomplete last triangle is not counted: 7 indices give 2. Line meshes give 0.
int Mesh::TriangleCount() const {
    return _topology == MeshTopology::Triangles ? static_cast<int>(_indices.size() / 3) : 0;
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> normals(_vertices.size(), glm::vec3(0.0f));
    if (_topology == MeshTopology::Triangles) {
        for (size_t i = 0; i + 2 < _indices.size(); i += 3) {
            const uint32_t a = _indices[i], b = _indices[i + 1], c = _indices[i + 2];
            // A triangle with an out-of-range index is skipped, so it contributes nothing and no
            // vertex is read past the end.
            if (a >= _vertices.size() || b >= _vertices.size() || c >= _vertices.size()) continue;
            // Area-weighted face normal; our winding puts the outside on the right-hand-rule side.
            const glm::vec3 n = glm::cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
            // The cross product's length is twice the triangle's area, so larger faces pull a
            // shared vertex's normal further their way.
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    }
    for (auto& n : normals) {
        const float len = glm::length(n);
        // Vertices with no usable face, including those of a line mesh, have a sum near zero that
        // cannot be normalised, so they get -Z.
        n = len > 1e-12f ? n / len : glm::vec3(0.0f, 0.0f, -1.0f);
    }
    _normals = std::move(normals);
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = {};
        return;
    }
    glm::vec3 lo = _vertices.front(), hi = _vertices.front();
    for (const auto& v : _vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    _bounds = Bounds::FromMinMax(lo, hi);
}

// An empty optional array counts as absent, not as a mismatch. The index count must divide evenly
// by 3 for triangles or 2 for lines.
bool Mesh::IsValid() const {
    const size_t n = _vertices.size();
    if (!_normals.empty() && _normals.size() != n) return false;
    if (!_uvs.empty() && _uvs.size() != n) return false;
    if (!_colors.empty() && _colors.size() != n) return false;
    for (uint32_t i : _indices)
        if (i >= n) return false;
    const size_t per = _topology == MeshTopology::Triangles ? 3 : 2;
    return _indices.size() % per == 0;
}

}  // namespace engine
