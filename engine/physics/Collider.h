// Base of the shapes that give an object collisions: trigger flag, centre, material, attached body, bounds.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/detail/PhysicsProxy.h"
#include "engine/render/Bounds.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsScene;
class Rigidbody;

// A collider belongs to the nearest enabled Rigidbody on its object or a parent; without one it is static.
// Copies carry the settings (and share the material), never the Bullet objects.
class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports overlaps (OnTriggerEnter/Exit) instead of making contacts.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    // Offset of the shape in the object's local space.
    glm::vec3 Center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    // Null means the default material.
    const std::shared_ptr<PhysicMaterial>& SharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<PhysicMaterial> material);
    const PhysicMaterial& EffectiveMaterial() const {
        return _material ? *_material : PhysicMaterial::Default();
    }

    // The body this collider is part of (once placed by its scene), else null.
    Rigidbody* AttachedRigidbody() const;
    // World-space axis-aligned box around the shape, from the current transform (also while disabled).
    virtual Bounds GetBounds() const = 0;

protected:
    Collider();
    Collider(const Collider& other);

    void OnEnable() override;
    void OnDisable() override;

    // The Bullet shape at this object scale; null when there is nothing to build (a mesh collider without mesh).
    // needConvex: the shape goes into a dynamic body, which Bullet can only move with convex shapes.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale, bool needConvex) = 0;
    // Applies a new object scale to the built shape; false when the shape must be built again.
    virtual bool RescaleShape(btCollisionShape& shape, const glm::vec3& scale) = 0;
    // Radius of a sphere that fits inside the scaled shape (the swept sphere of continuous collision).
    virtual float InnerRadius(const glm::vec3& scale) const = 0;
    // A shape that a dynamic body cannot carry as it is.
    virtual bool IsConcave() const { return false; }
    // Settings that shape the collider changed: an enabled collider rebuilds its shape.
    void ShapeChanged();

    // World placement of the shape: the object's pose with the centre applied, and the object's scale.
    void ShapePose(glm::vec3& position, glm::quat& rotation, glm::vec3& scale) const;

private:
    friend class PhysicsScene;
    friend class Rigidbody;

    enum class Placement : uint8_t { None, Pending, Static, Solid, Follower };

    bool _isTrigger = false;
    glm::vec3 _center{0.0f};
    std::shared_ptr<PhysicMaterial> _material;

    // Runtime, owned by the scene that placed the collider.
    PhysicsScene* _scene = nullptr;
    Rigidbody* _body = nullptr;                    // Solid or Follower
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btCollisionObject> _object;    // Static or Follower: the collider's own Bullet object
    detail::PhysicsProxy _proxy;                   // user data of _object
    Placement _placement = Placement::None;
    int _listIndex = -1;                           // in the scene's list for the placement
    int _childIndex = -1;                          // Solid: index among the body's colliders
    bool _shapeConvexForced = false;               // built as a hull because its body is dynamic
    glm::vec3 _syncedPosition{0.0f};               // Static: last object pose seen; Solid/Follower: pose in body
    glm::quat _syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _syncedScale{1.0f};
    int _syncedLayer = 0;
    uint32_t _serial;                              // never reused in the process; names contact pairs
};

}  // namespace engine
