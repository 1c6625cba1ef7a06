// A collider made of a triangle mesh: exact triangles for static walls, or its convex hull for moving bodies.
#pragma once

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"

class btStridingMeshInterface;
class btBvhTriangleMeshShape;

namespace engine {

class MeshCollider final : public Collider {
public:
    MeshCollider() = default;
    // Copies share the mesh.
    MeshCollider(const MeshCollider& other);
    ~MeshCollider() override;

    const std::shared_ptr<const CollisionMesh>& SharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh);
    // Convex colliders use the hull of the mesh. A dynamic body always does (with a warning if not convex).
    bool Convex() const { return _convex; }
    void SetConvex(bool convex);

    Bounds GetBounds() const override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale, bool needConvex) override;
    bool RescaleShape(btCollisionShape& shape, const glm::vec3& scale) override;
    float InnerRadius(const glm::vec3& scale) const override;
    bool IsConcave() const override { return !_convex; }

private:
    std::shared_ptr<const CollisionMesh> _mesh;
    bool _convex = false;
    bool _warnedConvex = false;
    // Built with the triangle shape; the scaled shape in the base class refers to them.
    std::unique_ptr<btStridingMeshInterface> _triangles;
    std::unique_ptr<btBvhTriangleMeshShape> _bvh;
};

}  // namespace engine
