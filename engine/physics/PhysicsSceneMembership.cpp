// Who belongs to a physics scene, and the Bullet objects that stand for them: bodies, static and trigger
// objects of colliders, the compound shapes of bodies, joints.
#include "engine/physics/PhysicsScene.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsSceneShared.h"

namespace engine {

using detail::PhysicsProxy;
using detail::ToBt;
using detail::EraseValue;
using detail::SameObject;

namespace {

// Keeps the lists of bodies, colliders and joints in a scene and builds the Bullet objects behind
// them. New or displaced colliders wait in _pending and changed bodies in _dirtyBodies until Flush
// places the first and then rebuilds the second and puts them into the world. A collider ends up
// as a static object, as a trigger that follows a body, or as part of a body's shape, depending on
// the nearest body above it. The Bullet objects hold raw pointers to shapes and proxies owned by
// the components, so teardown detaches before it frees.
constexpr int kAllGroups = -1;

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Membership.

void PhysicsScene::AddBody(Rigidbody& body) {
    // The Bullet body is made here at once but enters the world only in Flush, when its shape is
    // known. Until then it carries the shared empty shape.
    const Transform& t = body.GetTransform();
    body._scene = this;
    // There is no motion state, so Bullet does not fetch the pose from the Transform; it has to be
    // set by hand below.
    btRigidBody::btRigidBodyConstructionInfo info(body._mass, nullptr, &_bt->empty, btVector3(0, 0, 0));
    body._rb = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *body._rb;
    body._proxy = PhysicsProxy{};
    body._proxy.scene = this;
    body._proxy.body = &body;
    body._proxy.dynamic = !body._isKinematic;
    // The user pointer refers to a proxy stored inside the Rigidbody, so the component must stay
    // at the same address as long as the Bullet body exists.
    rb.setUserPointer(&body._proxy);
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    body._syncedPosition = t.Position();
    body._syncedRotation = t.Rotation();
    body._syncedScale = t.LossyScale();
    body._syncedLayer = body.GetGameObject().Layer();
    btTransform pose = ToBt(body._syncedPosition, body._syncedRotation);
    rb.setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the difference between the interpolation
    // pose and the world pose. Left at the origin, it would give a false speed in the first step.
    rb.setInterpolationWorldTransform(pose);
    body._proxy.movedAt = _substep;
    UpdateMassProps(body);
    ApplyBodyDamping(body);
    ApplyBodyFactors(body);
    ListAdd(_bodies, body);

    // Colliders in its hierarchy that were static or parts of a body further up now belong to this one.
    _scratchColliders.clear();
    body.GetGameObject().GetComponentsInChildren<Collider>(_scratchColliders, false);
    for (Collider* c : _scratchColliders) {
        // Pending colliders need no help: they look for their nearest body when Flush places them.
        if (c->_scene != this || c->_placement == Collider::Placement::Pending) continue;
        if (c->_placement == Collider::Placement::None || c->_body == &body) continue;
        // A body further down keeps its own colliders. With bodies on a root and on its child, a
        // collider on the grandchild stays with the child when the root's body is added.
        if (NearestBody(*c) != &body) continue;
        UnplaceCollider(*c, true);
        // UnplaceCollider leaves the placement at None, so Pending is set after it, together with
        // the list entry that it stands for.
        c->_placement = Collider::Placement::Pending;
        _pending.push_back(c);
    }
    // Marked even when no collider was found: Flush adds bodies to the world from this list, so a
    // body without colliders must be in it too.
    body._shapeDirty = true;
    _dirtyBodies.push_back(&body);

    // Joints that came before their body are taken up now. After an erase the next joint sits at
    // the same index, so i advances only when nothing was removed.
    for (size_t i = 0; i < _waitingJoints.size();) {
        ConfigurableJoint* joint = _waitingJoints[i];
        if (&joint->GetGameObject() == &body.GetGameObject()) {
            _waitingJoints.erase(_waitingJoints.begin() + static_cast<long>(i));
            AddJoint(*joint);
        } else {
            ++i;
        }
    }
}

void PhysicsScene::RemoveBody(Rigidbody& body) {
    if (body._scene != this) return;
    // Works on a copy, because RemoveJoint erases from body._joints. It also clears the joint's
    // scene, which is set again here since the joint stays a member and waits for another body on
    // its object.
    for (ConfigurableJoint* joint : std::vector<ConfigurableJoint*>(body._joints)) {
        RemoveJoint(*joint);
        joint->_scene = this;
        _waitingJoints.push_back(joint);
    }
    if (body._inWorld) RemoveBodyFromWorld(body);
    // Also a copy, as UnplaceCollider erases each trigger from body._triggers. The triggers go
    // back to pending and may become static, or follow a body further up, at the next Flush.
    for (Collider* c : std::vector<Collider*>(body._triggers)) {
        UnplaceCollider(*c, false);
        c->_placement = Collider::Placement::Pending;
        _pending.push_back(c);
    }
    // The body's shape refers to its colliders' shapes: let go of it before they do.
    body._rb->setCollisionShape(&_bt->empty);
    // Solid colliders are detached by hand. UnplaceCollider would rebuild the whole body shape
    // once for each of them, for a body that is about to go.
    for (Collider* c : body._colliders) {
        c->_shape.reset();
        c->_body = nullptr;
        c->_childIndex = -1;
        c->_placement = Collider::Placement::Pending;
        _pending.push_back(c);
    }
    body._colliders.clear();
    body._triggers.clear();
    body._syncedClock = 0;
    ListRemove(_bodies, body);
    // These lists hold raw pointers, so the body must leave them before the component can be
    // destroyed.
    EraseValue(_dirtyBodies, &body);
    EraseValue(_forceBodies, &body);
    EraseValue(_kinematicMovers, &body);
    body._rb.reset();
    body._compound.reset();
    body._scene = nullptr;
    body._shapeDirty = false;
    body._hasPendingForce = false;
    body._hasKinematicTarget = false;
    body._pendingForce = body._pendingTorque = glm::vec3(0.0f);
}

void PhysicsScene::AddCollider(Collider& collider) {
    collider._scene = this;
    collider._placement = Collider::Placement::Pending;
    _pending.push_back(&collider);
}

void PhysicsScene::RemoveCollider(Collider& collider) {
    if (collider._scene != this) return;
    // Works in any placement: a pending collider just leaves the list, a placed one also gives up
    // its Bullet object or its part in a body's shape.
    UnplaceCollider(collider, true);
    collider._scene = nullptr;
}

void PhysicsScene::AddJoint(ConfigurableJoint& joint) {
    joint._scene = this;
    Rigidbody* body = joint.GetGameObject().GetComponent<Rigidbody>();
    // A joint needs a Rigidbody on its own object that is already in this scene. Otherwise it
    // waits, and AddBody calls here again when that body arrives.
    if (!body || body->_scene != this) {
        _waitingJoints.push_back(&joint);
        return;
    }
    joint._body = body;
    // The constructor with one body ties it to Bullet's fixed world body, so no second Rigidbody
    // is involved.
    joint._constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*body->_rb, btTransform::getIdentity());
    joint.Apply();
    body->_joints.push_back(&joint);
    // If the body is not in the world yet, AddBodyToWorld adds the constraint later. The flag true
    // turns off collisions between the two bodies it links.
    if (body->_inWorld) {
        _bt->world.addConstraint(joint._constraint.get(), true);
        joint._inWorld = true;
    }
}

void PhysicsScene::RemoveJoint(ConfigurableJoint& joint) {
    EraseValue(_waitingJoints, &joint);
    if (Rigidbody* body = joint._body) {
        // The world keeps a raw pointer to the constraint, so it must be taken out before the
        // reset below frees it.
        if (joint._inWorld) _bt->world.removeConstraint(joint._constraint.get());
        EraseValue(body->_joints, &joint);
        // A sleeping body that was held up by the joint would otherwise go on hanging in place.
        if (body->_rb) body->_rb->activate(true);
    }
    joint._inWorld = false;
    joint._constraint.reset();
    joint._body = nullptr;
    joint._scene = nullptr;
}

// Empties the scene and, if target is not null, hands its members over. Everything is first
// brought back to the pending and waiting lists, so that no Bullet object of this scene survives
// the move.
void PhysicsScene::EvictAll(PhysicsScene* target) {
    std::vector<Rigidbody*> bodies = _bodies;
    for (Rigidbody* body : bodies) RemoveBody(*body);
    for (Collider* c : std::vector<Collider*>(_statics)) {
        UnplaceCollider(*c, false);
        c->_placement = Collider::Placement::Pending;
        _pending.push_back(c);
    }
    std::vector<Collider*> pending;
    // By now _pending holds the colliders of former bodies, the former statics and those that had
    // not been placed yet, so one loop covers them all.
    pending.swap(_pending);
    std::vector<ConfigurableJoint*> joints;
    joints.swap(_waitingJoints);
    for (Collider* c : pending) {
        c->_scene = nullptr;
        c->_placement = Collider::Placement::None;
        if (target) target->AddCollider(*c);
    }
    for (ConfigurableJoint* joint : joints) {
        joint->_scene = target;
        // Joints go straight to the target's waiting list, before its bodies are added, so that
        // AddBody finds them there and builds their constraints in the new world.
        if (target) target->_waitingJoints.push_back(joint);
    }
    if (target)
        for (Rigidbody* body : bodies) target->AddBody(*body);
    _pairs.clear();
    _events.clear();
}

// Walks up from the collider's own object, which counts as well. A body of another scene, or one
// without a Bullet body, is passed over and the search goes on above it.
Rigidbody* PhysicsScene::NearestBody(const Collider& collider) const {
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent()) {
        Rigidbody* body = t->GetGameObject().GetComponent<Rigidbody>();
        if (body && body->_scene == this && body->_rb) return body;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Placing colliders and building body shapes.

void PhysicsScene::Flush() {
    // Placing never adds to this list, but may move a collider to another scene's list.
    for (size_t i = 0; i < _pending.size(); ++i) PlaceCollider(*_pending[i]);
    _pending.clear();
    for (size_t i = 0; i < _dirtyBodies.size(); ++i) {
        Rigidbody& body = *_dirtyBodies[i];
        if (!body._rb) continue;
        if (body._shapeDirty) RebuildBodyShape(body);
        // The shape is built before the body enters, so mass, layers and broadphase box are right
        // from its first moment in the world.
        if (!body._inWorld) AddBodyToWorld(body);
    }
    _dirtyBodies.clear();
}

void PhysicsScene::PlaceCollider(Collider& c) {
    // The object may have moved to another scene while the collider was waiting. It is then passed
    // on, still pending, and is placed when that scene flushes.
    PhysicsScene& home = HomeOf(c.GetGameObject());
    if (&home != this) {
        c._scene = &home;
        home._pending.push_back(&c);
        return;
    }
    Rigidbody* body = NearestBody(c);
    if (!body) {
        MakeStaticObject(c);
        return;
    }
    if (c._isTrigger) {
        MakeFollowerObject(c, *body);
        return;
    }
    c._placement = Collider::Placement::Solid;
    c._body = body;
    body->_colliders.push_back(&c);
    body->_syncedClock = 0;
    // The flag keeps a body from being listed again for each part: ten new colliders on one body
    // lead to a single rebuild.
    if (!body->_shapeDirty) {
        body->_shapeDirty = true;
        _dirtyBodies.push_back(body);
    }
}

// Takes a collider out of whatever it stands for and leaves it at None with no shape. Callers that
// want it placed again set Pending and list it themselves.
void PhysicsScene::UnplaceCollider(Collider& c, bool wakeNeighbours) {
    using P = Collider::Placement;
    switch (c._placement) {
        case P::None: return;
        case P::Pending: EraseValue(_pending, &c); break;
        case P::Static:
            // Waking has to come first, since it reads the box from the shape and pose of the
            // object destroyed on the next line.
            if (wakeNeighbours && c._object && c._object->getBroadphaseHandle()) WakeAround(*c._object);
            DestroyOwnObject(c);
            ListRemove(_statics, c);
            break;
        case P::Follower:
            DestroyOwnObject(c);
            if (c._body) {
                EraseValue(c._body->_triggers, &c);
                c._body->_syncedClock = 0;
            }
            break;
        case P::Solid: {
            Rigidbody& body = *c._body;
            if (wakeNeighbours && body._inWorld) WakeAround(*body._rb);
            // The collider must leave the list before the rebuild, or the new shape would include
            // it again.
            EraseValue(body._colliders, &c);
            body._syncedClock = 0;
            // Rebuild now: the body's shape refers to this collider's shape, which goes below.
            RebuildBodyShape(body);
            break;
        }
    }
    c._shape.reset();
    c._body = nullptr;
    c._childIndex = -1;
    c._placement = P::None;
}

void PhysicsScene::MakeStaticObject(Collider& c) {
    const Transform& t = c.GetTransform();
    c._placement = Collider::Placement::Static;
    c._body = nullptr;
    // Listed even if no shape can be built below, so that UnplaceCollider can remove it in the
    // same way in both cases.
    ListAdd(_statics, c);
    c._syncedPosition = t.Position();
    c._syncedRotation = t.Rotation();
    c._syncedScale = t.LossyScale();
    c._syncedLayer = c.GetGameObject().Layer();
    glm::vec3 pos, scale;
    glm::quat rot;
    c.ShapePose(pos, rot, scale);
    c._shape = c.BuildShape(scale, false);
    if (!c._shape) return;  // nothing to collide with until its settings change
    c._shape->setUserPointer(&c);
    c._object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *c._object;
    object.setCollisionShape(c._shape.get());
    object.setWorldTransform(ToBt(pos, rot));
    object.setInterpolationWorldTransform(object.getWorldTransform());
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c._isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    const PhysicMaterial& m = c.EffectiveMaterial();
    object.setFriction(m.DynamicFriction());
    object.setRestitution(m.Bounciness());
    c._proxy = PhysicsProxy{};
    c._proxy.scene = this;
    c._proxy.collider = &c;
    c._proxy.trigger = c._isTrigger;
    c._proxy.movedAt = _substep;
    const int layer = LayerTable::Clamp(c._syncedLayer);
    // One bit for each layer: layer 3 gives 1 << 3 = 8.
    c._proxy.occupied = 1u << layer;
    c._proxy.collidesWith = LayerTable::CollisionMask(layer);
    object.setUserPointer(&c._proxy);
    // Group 1 against a mask of all ones passes Bullet's plain group test, so layers are told
    // apart by the bits in the proxy and not by these two arguments.
    _bt->world.addCollisionObject(&object, 1, kAllGroups);
    // Solid statics sleep, so that resting bodies against them cost nothing; triggers stay awake so that
    // they see bodies that sleep inside them.
    if (!c._isTrigger) object.setActivationState(ISLAND_SLEEPING);
    WakeAround(object);
}

// A trigger under a body gets an object of its own and stays out of the body's shape, because
// Bullet's no-response flag holds for a whole object and would also stop the solid parts from
// colliding.
void PhysicsScene::MakeFollowerObject(Collider& c, Rigidbody& body) {
    c._placement = Collider::Placement::Follower;
    c._body = &body;
    body._triggers.push_back(&c);
    body._syncedClock = 0;
    glm::vec3 pos, scale;
    glm::quat rot;
    c.ShapePose(pos, rot, scale);
    const Transform& bt = body.GetTransform();
    if (SameObject(c, body)) {
        // On the body's own object the offset is just the scaled centre: centre (0, 1, 0) at scale
        // 2 gives (0, 2, 0), with no rotation.
        c._syncedPosition = c._center * scale;
        c._syncedRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    } else {
        glm::quat inverse = glm::inverse(bt.Rotation());
        c._syncedPosition = inverse * (pos - bt.Position());
        c._syncedRotation = inverse * rot;
    }
    c._syncedScale = scale;
    c._syncedLayer = c.GetGameObject().Layer();
    c._shape = c.BuildShape(scale, false);
    if (!c._shape) return;
    c._shape->setUserPointer(&c);
    c._object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *c._object;
    object.setCollisionShape(c._shape.get());
    // The synced pose is relative to the body, so the world pose is the body's pose times that
    // offset.
    object.setWorldTransform(body._rb->getWorldTransform() * ToBt(c._syncedPosition, c._syncedRotation));
    object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                             btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    c._proxy = PhysicsProxy{};
    c._proxy.scene = this;
    c._proxy.body = &body;
    c._proxy.collider = &c;
    c._proxy.trigger = true;
    const int layer = LayerTable::Clamp(c._syncedLayer);
    c._proxy.occupied = 1u << layer;
    c._proxy.collidesWith = LayerTable::CollisionMask(layer);
    c._proxy.movedAt = _substep;
    object.setUserPointer(&c._proxy);
    // Bullet skips a pair when both objects sleep. A trigger that never sleeps keeps being tested
    // against bodies at rest inside it.
    object.setActivationState(DISABLE_DEACTIVATION);
    _bt->world.addCollisionObject(&object, 1, kAllGroups);
}

void PhysicsScene::DestroyOwnObject(Collider& c) {
    if (!c._object) return;
    // An object without a broadphase handle is not in the world, so there is nothing to remove
    // before it is freed.
    if (c._object->getBroadphaseHandle()) _bt->world.removeCollisionObject(c._object.get());
    c._object.reset();
}

// Builds the body's shape anew from its solid colliders, then brings mass, layers and continuous
// collision into line with it. Flush calls it for dirty bodies, UnplaceCollider directly when a
// part leaves.
void PhysicsScene::RebuildBodyShape(Rigidbody& body) {
    btRigidBody& rb = *body._rb;
    body._syncedClock = 0;
    // Contacts and algorithms refer to the old shapes: drop them before any shape goes.
    if (body._inWorld && rb.getBroadphaseHandle())
        _bt->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(rb.getBroadphaseHandle(), &_bt->dispatcher);
    rb.setCollisionShape(&_bt->empty);
    std::unique_ptr<btCompoundShape> oldCompound = std::move(body._compound);

    // Bullet's concave mesh shapes are not meant for moving dynamic bodies, so those need a convex
    // form; a kinematic body can keep the concave one.
    const bool needConvex = !body._isKinematic;
    const Transform& bt = body.GetTransform();
    const glm::quat inverse = glm::inverse(bt.Rotation());
    int built = 0;
    for (size_t i = 0; i < body._colliders.size(); ++i) {
        Collider& c = *body._colliders[i];
        glm::vec3 pos, scale;
        glm::quat rot;
        c.ShapePose(pos, rot, scale);
        if (SameObject(c, body)) {
            c._syncedPosition = c._center * scale;
            c._syncedRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        } else {
            // World pose turned into body space: a body at (10, 0, 0) without rotation and a
            // collider at (10, 2, 0) give (0, 2, 0).
            c._syncedPosition = inverse * (pos - bt.Position());
            c._syncedRotation = inverse * rot;
        }
        c._syncedScale = scale;
        c._syncedLayer = c.GetGameObject().Layer();
        const bool forced = needConvex && c.IsConcave();
        // An existing shape is kept if it can take the new scale and its convexity still fits. A
        // concave collider whose body turns from kinematic to dynamic changes forced from false to
        // true and is built again.
        if (!c._shape || c._shapeConvexForced != forced || !c.RescaleShape(*c._shape, scale)) {
            c._shape = c.BuildShape(scale, needConvex);
            c._shapeConvexForced = forced;
        }
        c._childIndex = -1;
        if (c._shape) {
            c._shape->setUserPointer(&c);
            ++built;
        }
    }

    btCollisionShape* shape = &_bt->empty;
    body._proxy.collider = nullptr;
    Collider* single = body._colliders.size() == 1 ? body._colliders[0] : nullptr;
    // A lone collider on the body's own object with its centre at zero has no offset, so its shape
    // serves directly and the cost of a compound is saved. Its child index stays -1 and the proxy
    // names the collider instead.
    if (single && single->_shape && SameObject(*single, body) && single->_center == glm::vec3(0.0f)) {
        shape = single->_shape.get();
        body._proxy.collider = single;
    } else if (built > 0) {
        body._compound = std::make_unique<btCompoundShape>(false, built);
        for (Collider* c : body._colliders) {
            if (!c->_shape) continue;
            // Indices count only colliders that have a shape: if the second of three has none,
            // they get 0, -1 and 1.
            c->_childIndex = body._compound->getNumChildShapes();
            body._compound->addChildShape(ToBt(c->_syncedPosition, c->_syncedRotation), c->_shape.get());
        }
        shape = body._compound.get();
    }
    rb.setCollisionShape(shape);
    body._shapeDirty = false;
    UpdateMassProps(body);
    UpdateProxyLayers(body);
    UpdateCcd(body);
    // Refreshes the broadphase box now, so that box queries made before the next step already see
    // the new size.
    if (body._inWorld) _bt->world.updateSingleAabb(&rb);
}

void PhysicsScene::AddBodyToWorld(Rigidbody& body) {
    btRigidBody& rb = *body._rb;
    // The Transform may have moved since the body was made.
    const Transform& t = body.GetTransform();
    body._syncedPosition = t.Position();
    body._syncedRotation = t.Rotation();
    body._syncedClock = 0;
    btTransform pose = ToBt(body._syncedPosition, body._syncedRotation);
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    body._proxy.movedAt = _substep;
    // The world inertia depends on the rotation just set, so it is worked out again before the
    // body takes part in a step.
    rb.updateInertiaTensor();
    _bt->world.addRigidBody(&rb, 1, kAllGroups);
    body._inWorld = true;
    ApplyBodyGravity(body);  // adding takes the world's gravity
    for (ConfigurableJoint* joint : body._joints) {
        if (joint->_inWorld) continue;
        _bt->world.addConstraint(joint->_constraint.get(), true);
        joint->_inWorld = true;
    }
    UpdateFollowers(body);
}

// Constraints leave before the body they refer to. They are kept with _inWorld false, so
// AddBodyToWorld can put the same ones back.
void PhysicsScene::RemoveBodyFromWorld(Rigidbody& body) {
    btRigidBody& rb = *body._rb;
    for (ConfigurableJoint* joint : body._joints) {
        if (!joint->_inWorld) continue;
        _bt->world.removeConstraint(joint->_constraint.get());
        joint->_inWorld = false;
    }
    WakeAround(rb);
    _bt->world.removeRigidBody(&rb);
    body._inWorld = false;
}

// A static or trigger collider answers with its own object, a solid one with the Bullet body it is
// part of. The result is null while a collider is pending.
btCollisionObject* PhysicsScene::BulletObject(Collider& c) const {
    if (c._object) return c._object.get();
    if (c._body && c._body->_rb) return c._body->_rb.get();
    return nullptr;
}

}  // namespace engine
