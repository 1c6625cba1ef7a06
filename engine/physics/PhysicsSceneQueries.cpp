// Ray and sphere casts and sphere and box overlaps against the poses of the last step.
#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <span>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsSceneShared.h"

namespace engine {

using detail::PhysicsProxy;
using detail::ToBt;
using detail::ToGlm;
using detail::Finite;
using detail::ProxyOf;
using detail::AabbCollector;

namespace {

// A sphere at `centre` (in the box's own frame) touches a box of half extents `half` centred at the origin.
bool SphereTouchesBox(const btVector3& centre, const btVector3& half, float radius) {
    // Clamping the centre to the box on each axis gives the box point nearest to it. A centre
    // inside the box is its own nearest point, so the distance is zero and it counts as touching.
    // With half extents (1, 1, 1), centre (3, 0, 0) and radius 2, the nearest point is (1, 0, 0)
    // and 4 <= 4 holds: exact contact is a hit.
    const btVector3 nearest(std::clamp(centre.x(), -half.x(), half.x()), std::clamp(centre.y(), -half.y(), half.y()),
                            std::clamp(centre.z(), -half.z(), half.z()));
    return (centre - nearest).length2() <= radius * radius;
}

// Overlap results go to the caller's span, or are appended when a growing list is given.
void KeepOverlap(Collider& c, std::span<Collider*> fixed, std::vector<Collider*>* growing, size_t& count) {
    if (growing) {
        growing->push_back(&c);
    } else {
        // There is no bounds check here: the caller must have made sure that count is below
        // fixed.size().
        fixed[count] = &c;
    }
    ++count;
}

}  // namespace

// Gathers the objects whose broadphase boxes meet min..max and calls visit once for each collider
// found in them, with that collider's own shape and world pose. This is a coarse pass, so the
// visitor must still test the exact shape. The visitor must not start another query on this scene,
// because that would clear _scratchObjects while it is being walked.
template <class Visit>
void PhysicsScene::ForEachCandidate(const glm::vec3& min, const glm::vec3& max, Visit&& visit) {
    _scratchObjects.clear();
    AabbCollector collector;
    collector.out = &_scratchObjects;
    _bt->broadphase.aabbTest(ToBt(min), ToBt(max), collector);
    for (btCollisionObject* object : _scratchObjects) {
        const PhysicsProxy* proxy = ProxyOf(object);
        if (!proxy || proxy->scene != this) continue;
        const btCollisionShape* shape = object->getCollisionShape();
        // A proxy that names a collider stands for that one shape. Otherwise the object may be a
        // compound, whose child shapes carry their Collider in the user pointer; a child's world
        // pose is the object's pose times the child's local one, in that order.
        if (proxy->collider) {
            visit(*proxy->collider, *shape, object->getWorldTransform(), *object);
        } else if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                auto* c = static_cast<Collider*>(compound->getChildShape(i)->getUserPointer());
                if (c)
                    visit(*c, *compound->getChildShape(i),
                          object->getWorldTransform() * compound->getChildTransform(i), *object);
            }
        }
    }
}

// Casts a segment from origin and reports the closest accepted collider. On false, hit is left as
// the caller passed it. The direction may have any length above zero, since it is normalised here
// and distances are in world units.
bool PhysicsScene::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction triggers) {
    Flush();
    const float length = glm::length(direction);
    // The comparisons are written negated so that NaN fails them too, as well as zero and negative
    // values.
    if (!(length > 0.0f) || !Finite(origin) || !(maxDistance > 0.0f)) return false;
    const glm::vec3 dir = direction / length;
    btVector3 worldMin, worldMax;
    _bt->broadphase.getBroadphaseAabb(worldMin, worldMax);
    // An endless ray ends where the scene does, which keeps the hit fraction precise.
    const float reach = glm::length(glm::max(glm::abs(ToGlm(worldMin) - origin), glm::abs(ToGlm(worldMax) - origin)));
    // reach is the distance to the farthest corner of the broadphase bounds. With origin 0 and
    // bounds from -10 to 10 on each axis it is about 17.3, so an infinite maxDistance becomes
    // 18.3, while a maxDistance of 5 stays 5.
    const float distance = std::min(maxDistance, reach + 1.0f);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * distance);
    Bullet::ClosestRay callback(Bullet::QueryFilter{layerMask, HitTriggers(triggers)});
    _bt->world.rayTest(from, to, callback);
    if (!callback.collider) return false;
    // The fraction runs along the shortened segment, so it must be scaled by distance and not by
    // maxDistance.
    hit.distance = callback.m_closestHitFraction * distance;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(ToGlm(callback.normal));
    hit.collider = callback.collider;
    hit.rigidbody = callback.collider->_body;
    hit.transform = hit.rigidbody ? &hit.rigidbody->GetTransform() : &hit.collider->GetTransform();
    return true;
}

bool PhysicsScene::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                              float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    // A zero, negative or NaN radius turns the cast into a plain ray.
    if (!(radius > 0.0f)) return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
    Flush();
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !Finite(origin) || !(maxDistance > 0.0f)) return false;
    const glm::vec3 dir = direction / length;
    btVector3 worldMin, worldMax;
    _bt->broadphase.getBroadphaseAabb(worldMin, worldMax);
    const float reach = glm::length(glm::max(glm::abs(ToGlm(worldMin) - origin), glm::abs(ToGlm(worldMax) - origin)));
    const float distance = std::min(maxDistance, reach + radius + 1.0f);

    // What the sphere overlaps where it starts is not hit.
    std::vector<Collider*>& excluded = _scratchColliders;
    // The list is a scratch member that keeps its capacity between casts. The overlap query
    // appends to it, so it has to be emptied first, and it must stay unchanged until the sweep
    // below has finished, as the callback holds a pointer to it.
    excluded.clear();
    // The span is empty because a non-null growing list takes the results and lifts the size
    // limit.
    OverlapSphereInto(origin, radius, {}, &excluded, layerMask, triggers);
    std::sort(excluded.begin(), excluded.end());

    btSphereShape sphere(radius);
    // Both ends have the identity rotation, which makes the sweep a pure translation.
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * distance));
    Bullet::ClosestSweep callback(Bullet::QueryFilter{layerMask, HitTriggers(triggers)});
    callback.excluded = &excluded;
    _bt->world.convexSweepTest(&sphere, from, to, callback, 0.0f);
    if (!callback.collider) return false;
    // This is how far the sphere's centre travels, while the point below lies on the surface it
    // meets. A sphere of radius 0.5 sent straight at a wall 5 units away gives distance 4.5 and a
    // point at 5.
    hit.distance = callback.m_closestHitFraction * distance;
    hit.point = ToGlm(callback.point);
    hit.normal = glm::normalize(ToGlm(callback.normal));
    hit.collider = callback.collider;
    hit.rigidbody = callback.collider->_body;
    hit.transform = hit.rigidbody ? &hit.rigidbody->GetTransform() : &hit.collider->GetTransform();
    return true;
}

// Returns at most results.size(). A full span can mean that more colliders overlap, and which ones
// were kept follows the order of the broadphase results.
int PhysicsScene::OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::span<Collider*> results,
                                        uint32_t layerMask, QueryTriggerInteraction triggers) {
    return OverlapSphereInto(center, radius, results, nullptr, layerMask, triggers);
}

std::vector<Collider*> PhysicsScene::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapSphereInto(center, radius, {}, &out, layerMask, triggers);
    return out;
}

// Shared by both public sphere overlaps and by SphereCast. Spheres and boxes get closed-form tests
// and other shapes go through the general Bullet test. A negative or NaN radius finds nothing,
// while radius 0 asks which colliders contain the point.
int PhysicsScene::OverlapSphereInto(const glm::vec3& center, float radius, std::span<Collider*> fixed,
                                    std::vector<Collider*>* growing, uint32_t layerMask,
                                    QueryTriggerInteraction triggers) {
    Flush();
    if (!(radius >= 0.0f) || !Finite(center)) return 0;
    const Bullet::QueryFilter filter{layerMask, HitTriggers(triggers)};
    // The floor gives the general test a probe of some size when radius is 0; the sphere and box
    // tests below use the radius as given.
    btSphereShape probe(std::max(radius, 1e-6f));
    const btTransform probePose(btQuaternion::getIdentity(), ToBt(center));
    size_t count = 0;
    ForEachCandidate(center - glm::vec3(radius), center + glm::vec3(radius),
                     [&](Collider& c, const btCollisionShape& shape, const btTransform& pose, const btCollisionObject& owner) {
                         // The room check comes before any test because KeepOverlap writes to the
                         // span unchecked. Once the span is full, the remaining candidates are
                         // passed over.
                         if ((!growing && count >= fixed.size()) || !filter.Accept(c)) return;
                         bool hit;
                         if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
                             // Two spheres touch when their centres are no farther apart than the
                             // sum of their radii; comparing squares avoids a root. Radii 1 and 2
                             // with centres 3 apart give 9 <= 9, a hit.
                             const float r = static_cast<const btSphereShape&>(shape).getRadius() + radius;
                             hit = (pose.getOrigin() - probePose.getOrigin()).length2() <= r * r;
                         } else if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
                             // The full half extents include the collision margin, which Bullet
                             // stores apart from the box's inner size. The probe centre is moved
                             // into the box's frame, where the box is axis aligned.
                             const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
                             hit = SphereTouchesBox(pose.invXform(probePose.getOrigin()), half, radius);
                         } else {
                             hit = _bt->Overlaps(probe, probePose, shape, pose, owner);
                         }
                         if (hit) KeepOverlap(c, fixed, growing, count);
                     });
    return static_cast<int>(count);
}

int PhysicsScene::OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents, std::span<Collider*> results,
                                     const glm::quat& orientation, uint32_t layerMask, QueryTriggerInteraction triggers) {
    return OverlapBoxInto(center, halfExtents, orientation, results, nullptr, layerMask, triggers);
}

std::vector<Collider*> PhysicsScene::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                const glm::quat& orientation, uint32_t layerMask,
                                                QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapBoxInto(center, halfExtents, orientation, {}, &out, layerMask, triggers);
    return out;
}

// The box counterpart of OverlapSphereInto, with the same span limit. Half extents may be
// negative, as only their size is used.
int PhysicsScene::OverlapBoxInto(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                                 std::span<Collider*> fixed, std::vector<Collider*>* growing, uint32_t layerMask,
                                 QueryTriggerInteraction triggers) {
    Flush();
    if (!Finite(center) || !Finite(halfExtents)) return 0;
    const glm::vec3 half = glm::abs(halfExtents);
    // A quaternion of zero length cannot be normalised, so it counts as no rotation.
    const glm::quat turn = glm::length(orientation) > 0.0f ? glm::normalize(orientation) : glm::quat(1, 0, 0, 0);
    const Bullet::QueryFilter filter{layerMask, HitTriggers(triggers)};
    btBoxShape probe(ToBt(glm::max(half, glm::vec3(1e-6f))));
    // The margin is at most half the thinnest half extent, so a thin box keeps a core inside it: a
    // thinnest half extent of 0.02 gives 0.01, and 1 gives 0.04.
    probe.setMargin(std::min(0.04f, 0.5f * std::max(std::min({half.x, half.y, half.z}), 1e-6f)));
    const btTransform probePose(ToBt(turn), ToBt(center));
    const glm::mat3 axes = glm::mat3_cast(turn);
    // Half size of the world-aligned box around the turned one. Half extents (2, 1, 1) turned 45
    // degrees about z reach about 2.12 in x and y and 1 in z.
    const glm::vec3 reach = glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
    size_t count = 0;
    ForEachCandidate(center - reach, center + reach,
                     [&](Collider& c, const btCollisionShape& shape, const btTransform& pose, const btCollisionObject& owner) {
                         if ((!growing && count >= fixed.size()) || !filter.Accept(c)) return;
                         bool hit;
                         if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
                             const float r = static_cast<const btSphereShape&>(shape).getRadius();
                             // The roles are swapped here: the collider's centre goes into the
                             // probe's frame. The unfloored half extents are used, so a box with a
                             // zero side acts as a flat plate.
                             hit = SphereTouchesBox(probePose.invXform(pose.getOrigin()), ToBt(half), r);
                         } else {
                             hit = _bt->Overlaps(probe, probePose, shape, pose, owner);
                         }
                         if (hit) KeepOverlap(c, fixed, growing, count);
                     });
    return static_cast<int>(count);
}

}  // namespace engine
