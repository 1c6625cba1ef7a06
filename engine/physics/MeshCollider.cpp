/*
 * Turns a shared collision mesh into a Bullet shape: a convex hull when the collider is convex or
 * the caller needs one, otherwise a triangle tree wrapped in a scaling shape. Setting another mesh
 * or convex flag calls ShapeChanged, while a new scale goes through RescaleShape and keeps the
 * built shape. The triangle array and the tree stay owned here, since the wrapper returned to the
 * caller only points at them.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Hull margin: the hull is shrunk by as much, so the collider keeps the mesh's size.
constexpr float kHullMargin = 0.01f;
constexpr float kTriangleMargin = 0.01f;

// Takes the size of each axis without its sign and keeps it at 1e-4 or more, so (-2, 0, 1) becomes
// (2, 0.0001, 1) and no axis collapses to nothing.
btVector3 AbsScale(const glm::vec3& s) {
    return btVector3(std::max(std::fabs(s.x), 1e-4f), std::max(std::fabs(s.y), 1e-4f), std::max(std::fabs(s.z), 1e-4f));
}

}  // namespace

MeshCollider::MeshCollider(const MeshCollider& other)
    : Collider(other), _mesh(other._mesh), _convex(other._convex) {}

MeshCollider::~MeshCollider() = default;

void MeshCollider::SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh) {
    if (mesh == _mesh) return;
    _mesh = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == _convex) return;
    _convex = convex;
    ShapeChanged();
}

Bounds MeshCollider::GetBounds() const {
    if (!_mesh) return Bounds{GetTransform().Position(), glm::vec3(0.0f)};
    const glm::mat4 m = GetTransform().LocalToWorldMatrix();
    const Bounds& local = _mesh->LocalBounds();
    const glm::vec3 center = glm::vec3(m * glm::vec4(local.center + Center(), 1.0f));
    // Each rotated axis adds its absolute share, giving the world box around the turned local box:
    // extents (1, 2, 3) turned 90 degrees about y become (3, 2, 1).
    const glm::vec3 extents = glm::abs(glm::vec3(m[0])) * local.extents.x + glm::abs(glm::vec3(m[1])) * local.extents.y +
                              glm::abs(glm::vec3(m[2])) * local.extents.z;
    return Bounds{center, extents};
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const glm::vec3& scale, bool needConvex) {
    // The tree refers to the triangle array, so it goes first.
    _bvh.reset();
    _triangles.reset();
    if (!_mesh || _mesh->Vertices().empty()) {
        Debug::LogWarning("MeshCollider on '" + GetGameObject().Name() + "' has no mesh; it collides with nothing");
        return nullptr;
    }
    if (_convex || needConvex) {
        if (!_convex && !_warnedConvex) {
            _warnedConvex = true;
            Debug::LogWarning("MeshCollider on '" + GetGameObject().Name() +
                              "' is not convex but moves with a dynamic body; using its convex hull");
        }
        const std::vector<glm::vec3>& hull = _mesh->ShrunkHull(kHullMargin);
        // Bullet copies the points here, so the hull shape does not depend on the mesh staying
        // alive.
        auto shape = std::make_unique<btConvexHullShape>(&hull[0].x, static_cast<int>(hull.size()),
                                                         static_cast<int>(sizeof(glm::vec3)));
        shape->setMargin(kHullMargin);
        shape->setLocalScaling(AbsScale(scale));
        shape->optimizeConvexHull();
        return shape;
    }
    if (_mesh->TriangleCount() == 0) {
        Debug::LogWarning("MeshCollider on '" + GetGameObject().Name() + "' has no triangles; it collides with nothing");
        return nullptr;
    }
    const auto& vertices = _mesh->Vertices();
    const auto& indices = _mesh->Indices();
    // Bullet reads the shared mesh in place; the collider holds the mesh for as long as the shape lives.
    _triangles = std::make_unique<btTriangleIndexVertexArray>(
        _mesh->TriangleCount(), reinterpret_cast<int*>(const_cast<uint32_t*>(indices.data())),
        static_cast<int>(3 * sizeof(uint32_t)), static_cast<int>(vertices.size()),
        const_cast<btScalar*>(&vertices[0].x), static_cast<int>(sizeof(glm::vec3)));
    // Built at the mesh's own size; the scaling wrapper applies the scale, so a rescale needs no
    // new tree.
    _bvh = std::make_unique<btBvhTriangleMeshShape>(_triangles.get(), true);
    _bvh->setMargin(kTriangleMargin);
    _bvh->setUserPointer(static_cast<Collider*>(this));
    return std::make_unique<btScaledBvhTriangleMeshShape>(_bvh.get(), AbsScale(scale));
}

bool MeshCollider::RescaleShape(btCollisionShape& shape, const glm::vec3& scale) {
    shape.setLocalScaling(AbsScale(scale));
    return true;
}

float MeshCollider::InnerRadius(const glm::vec3& scale) const {
    if (!_mesh) return 0.0f;
    // Half extents (0.5, 1, 2) at scale (2, 1, 1) give (1, 1, 2), so the result is 1.
    const glm::vec3 e = _mesh->LocalBounds().extents * glm::abs(scale);
    return std::min({e.x, e.y, e.z});
}

}  // namespace engine
