// Triangle or line geometry on the CPU (positions, normals, uvs, colours, indices), uploaded by the backend on use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bounds.h"
#include "engine/render/GpuResource.h"

namespace engine {

enum class MeshTopology { Triangles, Lines };

class Mesh {
public:
    explicit Mesh(std::string name = "Mesh") : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Normals, uvs and colours are optional; when given they must match the vertex count (else they are dropped
    // with a log line at upload).
    void SetVertices(std::vector<glm::vec3> vertices);
    void SetNormals(std::vector<glm::vec3> normals);
    void SetUVs(std::vector<glm::vec2> uvs);
    void SetColors(std::vector<glm::vec4> colors);
    void SetIndices(std::vector<uint32_t> indices, MeshTopology topology = MeshTopology::Triangles);
    void Clear();

    const std::vector<glm::vec3>& Vertices() const { return _vertices; }
    const std::vector<glm::vec3>& Normals() const { return _normals; }
    const std::vector<glm::vec2>& UVs() const { return _uvs; }
    const std::vector<glm::vec4>& Colors() const { return _colors; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    MeshTopology Topology() const { return _topology; }

    int VertexCount() const { return static_cast<int>(_vertices.size()); }
    int TriangleCount() const;

    // Smooth normals from the triangles (shared vertices average their faces).
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& GetBounds() const { return _bounds; }

    // For geometry rebuilt every frame (lines, trails, particles): edit the arrays in place, then MarkChanged().
    // Keeps the arrays' capacity, so steady-state rebuilding does not allocate.
    std::vector<glm::vec3>& MutableVertices() { return _vertices; }
    std::vector<glm::vec3>& MutableNormals() { return _normals; }
    std::vector<glm::vec2>& MutableUVs() { return _uvs; }
    std::vector<glm::vec4>& MutableColors() { return _colors; }
    std::vector<uint32_t>& MutableIndices() { return _indices; }
    void MarkChanged() { _version = NextResourceVersion(); }
    void SetDynamic(bool dynamic) { _dynamic = dynamic; }
    bool IsDynamic() const { return _dynamic; }

    // True when every index is in range and the optional arrays match the vertex count.
    bool IsValid() const;

    uint64_t Version() const { return _version; }
    GpuSlot& Gpu() const { return _gpu; }

private:
    std::string _name;
    std::vector<glm::vec3> _vertices;
    std::vector<glm::vec3> _normals;
    std::vector<glm::vec2> _uvs;
    std::vector<glm::vec4> _colors;
    std::vector<uint32_t> _indices;
    MeshTopology _topology = MeshTopology::Triangles;
    Bounds _bounds;
    bool _dynamic = false;
    uint64_t _version = NextResourceVersion();
    mutable GpuSlot _gpu;
};

}  // namespace engine
