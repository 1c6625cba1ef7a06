// What one camera draws in one pass: meshes with materials and placements, gathered from the renderers it sees.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Camera;
class Material;
class Mesh;

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 model{1.0f};
    float distance = 0.0f;  // along the camera's forward axis, for sorting
    int queue = 0;
    int sortingOrder = 0;
    uint32_t sequence = 0;  // keeps the gathering order among equals
};

class DrawList {
public:
    // Starts a pass for the camera; keeps the storage of earlier passes.
    void Begin(const Camera& camera);
    void Add(const Mesh& mesh, const Material& material, const glm::mat4& model, int sortingOrder = 0);
    // Geometry already in world space, sorted by the given point.
    void AddWorldGeometry(const Mesh& mesh, const Material& material, const glm::vec3& sortPoint, int sortingOrder = 0);
    // Geometry rebuilt for this pass (lines, trails, particles); valid until the pass is drawn.
    Mesh& AcquireDynamicMesh();
    // Opaque front to back, then transparent back to front; sorting order first within each.
    void Sort();

    const Camera& GetCamera() const { return *_camera; }
    const glm::vec3& CameraPosition() const { return _cameraPosition; }
    const glm::vec3& CameraForward() const { return _cameraForward; }
    const std::vector<DrawItem>& Items() const { return _items; }

private:
    const Camera* _camera = nullptr;
    glm::vec3 _cameraPosition{0.0f};
    glm::vec3 _cameraForward{0.0f, 0.0f, 1.0f};
    std::vector<DrawItem> _items;
    std::vector<std::unique_ptr<Mesh>> _dynamicMeshes;
    size_t _dynamicUsed = 0;
};

}  // namespace engine
