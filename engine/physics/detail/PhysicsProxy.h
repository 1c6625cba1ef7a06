// What a Bullet collision object's user pointer names: its body or collider and the facts its pair filter needs.
#pragma once

#include <cstdint>

namespace engine {
class Collider;
class Rigidbody;
class PhysicsScene;
}  // namespace engine

namespace engine::detail {

struct PhysicsProxy {
    PhysicsScene* scene = nullptr;
    Rigidbody* body = nullptr;      // the body this object is, or follows (a trigger on a body)
    Collider* collider = nullptr;   // the one collider of this object; null for compound bodies
    uint32_t occupied = 0;          // layer bits of its colliders; 0 keeps it out of every pair
    uint32_t collidesWith = 0;      // union of the collision-matrix rows of those layers
    bool dynamic = false;           // a non-kinematic body
    bool trigger = false;
    // The substep in which the object last moved, changed shape or was awake; see PhysicsScene::Bullet's
    // NearCallback, which skips what two resting objects already know of each other.
    uint32_t movedAt = 0;
    // One past the substep of the last box update that Bullet worked out in full for this object; 0 before the
    // first. See PhysicsScene::Bullet's world, which skips box updates that would give the same box.
    uint32_t boxAt = 0;
};

// Two objects make a broadphase pair only if their layers collide, they are not parts of one body, one of
// them has a body, and a contact between them could matter (a dynamic body or a trigger is involved).
inline bool ShouldPair(const PhysicsProxy& a, const PhysicsProxy& b) {
    if (!a.body && !b.body) return false;
    if (a.body == b.body) return false;
    if ((a.occupied & b.collidesWith) == 0) return false;
    return a.dynamic || b.dynamic || a.trigger || b.trigger;
}

}  // namespace engine::detail
