/*
 * Gathers what one camera draws and puts it in drawing order. Begin has to come first, because it
 * copies the camera position and forward axis from which the sorting distances are measured; Sort
 * follows once everything is added. Items hold plain pointers, so camera, meshes and materials
 * must outlive the pass.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

void DrawList::Begin(const Camera& camera) {
    _camera = &camera;
    _cameraPosition = camera.GetTransform().Position();
    _cameraForward = camera.GetTransform().Forward();
    _items.clear();
    // Pooled meshes are handed out again from the start, overwriting the geometry of the previous
    // pass.
    _dynamicUsed = 0;
}

void DrawList::Add(const Mesh& mesh, const Material& material, const glm::mat4& model, int sortingOrder) {
    DrawItem item;
    item.mesh = &mesh;
    item.material = &material;
    item.model = model;
    // Column 3 of the model matrix is the object's origin, so that point decides the order, not
    // the mesh's centre.
    item.distance = glm::dot(glm::vec3(model[3]) - _cameraPosition, _cameraForward);
    item.queue = material.GetRenderQueue();
    item.sortingOrder = sortingOrder;
    item.sequence = static_cast<uint32_t>(_items.size());
    _items.push_back(item);
}

void DrawList::AddWorldGeometry(const Mesh& mesh, const Material& material, const glm::vec3& sortPoint,
                                int sortingOrder) {
    Add(mesh, material, glm::mat4(1.0f), sortingOrder);
    // Under the identity matrix Add measured to the world origin, so that distance is replaced.
    _items.back().distance = glm::dot(sortPoint - _cameraPosition, _cameraForward);
}

Mesh& DrawList::AcquireDynamicMesh() {
    // The pool grows by pointers, so meshes already handed out stay where they are.
    if (_dynamicUsed == _dynamicMeshes.size()) {
        _dynamicMeshes.push_back(std::make_unique<Mesh>("Dynamic"));
        _dynamicMeshes.back()->SetDynamic(true);
    }
    Mesh& mesh = *_dynamicMeshes[_dynamicUsed++];
    mesh.MutableVertices().clear();
    mesh.MutableNormals().clear();
    mesh.MutableUVs().clear();
    mesh.MutableColors().clear();
    mesh.MutableIndices().clear();
    return mesh;
}

void DrawList::Sort() {
    // The gathering sequence is unique and breaks every tie, so an unstable sort gives the stable order, and
    // without std::stable_sort's buffer every frame.
    std::sort(_items.begin(), _items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        const bool transparent = a.queue >= RenderQueue::Transparent;
        if (a.distance != b.distance) return transparent ? a.distance > b.distance : a.distance < b.distance;
        return a.sequence < b.sequence;
    });
}

}  // namespace engine
