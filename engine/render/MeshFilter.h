// Holds the mesh that the MeshRenderer on the same object draws.
#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {

class Mesh;

class MeshFilter final : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : _mesh(std::move(mesh)) {}

    const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

private:
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace engine
