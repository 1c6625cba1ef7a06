// A body's settings (mass, kinematic, gravity, drag, constraints, sleeping, continuous collision) carried into
// its Bullet body, and the moves and forces queued for the next step.
#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsSceneShared.h"

namespace engine {

using detail::ToBt;
using detail::EraseValue;

namespace {

// Bullet scales velocity by (1 - d)^dt each substep; drag asks for 1 / (1 + drag * dt).
float DampingFor(float drag, float dt) {
    // No drag means no damping, and the dt test also keeps 1 / dt below from dividing by zero.
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    double kept = 1.0 / (1.0 + static_cast<double>(drag) * dt);
    // Solves (1 - d)^dt = kept for d. With drag 1 and dt 0.005, kept is about 0.99502, its 200th
    // power about 0.369 and d about 0.631; Bullet's 0.369^0.005 then gives 0.99502 again.
    return static_cast<float>(std::clamp(1.0 - std::pow(kept, 1.0 / dt), 0.0, 1.0));
}

}  // namespace

void PhysicsScene::UpdateMassProps(Rigidbody& body) {
    btRigidBody& rb = *body._rb;
    int flags = rb.getCollisionFlags();
    if (body._isKinematic) {
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
        // setMassProps(0) marks the body static; a kinematic body must stay in the moving lists.
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        btVector3 inertia(0, 0, 0);
        const btCollisionShape* shape = rb.getCollisionShape();
        if (shape != &_bt->empty) {
            shape->calculateLocalInertia(body._mass, inertia);
        } else {
            // The placeholder shape gives no inertia to use, so each axis gets a tenth of the
            // mass: 0.2 for mass 2.
            inertia.setValue(body._mass, body._mass, body._mass);
            inertia *= 0.1f;
        }
        rb.setMassProps(body._mass, inertia);
        flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    rb.setCollisionFlags(flags);
    rb.updateInertiaTensor();
    // These follow setMassProps because setGravity turns the acceleration into a force using the
    // current mass, and ApplyBodySleeping reads the new local inertia.
    ApplyBodyFactors(body);
    ApplyBodyGravity(body);
    ApplyBodySleeping(body);
}

void PhysicsScene::OnBodyMassChanged(Rigidbody& body) {
    UpdateMassProps(body);
    body._rb->activate(true);
}

void PhysicsScene::OnBodyKinematicChanged(Rigidbody& body) {
    btRigidBody& rb = *body._rb;
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    // Bullet derives a kinematic body's velocity from the gap between its interpolation pose and
    // its current one; making them equal prevents a false velocity on the next step.
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    rb.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    rb.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body._proxy.dynamic = !body._isKinematic;
    bool concave = false;
    for (Collider* c : body._colliders) concave = concave || c->IsConcave();
    if (concave) {
        RebuildBodyShape(body);
    } else {
        UpdateMassProps(body);
        UpdateCcd(body);
    }
    // Runs after the flags and the proxy have their new values, so pairs are judged by the new
    // state.
    if (body._inWorld) RefreshPairs(rb);
    // A move still queued from the kinematic time must not act on a body that is now dynamic.
    if (!body._isKinematic) {
        EraseValue(_kinematicMovers, &body);
        body._hasKinematicTarget = false;
    }
    rb.activate(true);
}

void PhysicsScene::OnBodyDetectionChanged(Rigidbody& body) { UpdateCcd(body); }

void PhysicsScene::ApplyBodyGravity(Rigidbody& body) {
    btRigidBody& rb = *body._rb;
    if (body._useGravity) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBt(_settings.gravity));
    } else {
        // Without this flag Bullet would overwrite the zero gravity when the body is added to the
        // world or the world's gravity changes.
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsScene::ApplyBodyDamping(Rigidbody& body) {
    // Damping depends on the substep length, which can be shorter than the setting: a step of
    // 0.012 with substep 0.005 runs three of 0.004. The setting serves until a length is known.
    float dt = _lastSubstep > 0.0f ? _lastSubstep : _settings.substep;
    body._rb->setDamping(DampingFor(body._drag, dt), DampingFor(body._angularDrag, dt));
}

void PhysicsScene::ApplyBodyFactors(Rigidbody& body) {
    btRigidBody& rb = *body._rb;
    const int bits = static_cast<int>(body._constraints);
    // A set bit locks its axis with factor 0. Constraints of 80 (16 + 64) leave turning free about
    // y only.
    auto free = [bits](int flag) { return (bits & flag) ? 0.0f : 1.0f; };
    btVector3 linear(free(2), free(4), free(8));
    btVector3 angular(free(16), free(32), free(64));
    rb.setLinearFactor(linear);
    rb.setAngularFactor(angular);
    // Factors only scale later forces and impulses, so speed already present on a locked axis is
    // removed here.
    rb.setLinearVelocity(rb.getLinearVelocity() * linear);
    rb.setAngularVelocity(rb.getAngularVelocity() * angular);
}

void PhysicsScene::ApplyBodySleeping(Rigidbody& body) {
    btRigidBody& rb = *body._rb;
    // A negative threshold on the body means the scene's value applies.
    const float energy = body._sleepThreshold >= 0.0f ? body._sleepThreshold : _settings.sleepThreshold;
    // Energy per unit mass e = v^2 / 2 for moving and I w^2 / 2m for turning; Bullet checks each speed apart.
    float inertiaPerMass = 0.1f;
    if (!body._isKinematic && body._mass > 0.0f) {
        btVector3 inertia = rb.getLocalInertia();
        inertiaPerMass = std::max((inertia.x() + inertia.y() + inertia.z()) / (3.0f * body._mass), 1e-4f);
    }
    // Solves both energy formulas for speed: energy 0.005 gives 0.1 for moving and, with
    // inertiaPerMass 0.1, about 0.32 for turning.
    rb.setSleepingThresholds(std::sqrt(2.0f * energy), std::sqrt(2.0f * energy / inertiaPerMass));
}

void PhysicsScene::UpdateCcd(Rigidbody& body) {
    btRigidBody& rb = *body._rb;
    const btCollisionShape* shape = rb.getCollisionShape();
    Collider* single = body._proxy.collider;
    // A motion threshold of 0 turns Bullet's sweep off. Bodies without one single convex collider
    // take this path even when continuous detection is requested.
    if (body._isKinematic || body._detectionMode == CollisionDetectionMode::Discrete || !single ||
        !shape->isConvex()) {
        rb.setCcdMotionThreshold(0.0f);
        rb.setCcdSweptSphereRadius(0.0f);
        return;
    }
    // The floor keeps the threshold above 0, which would disable sweeping. An inner radius of 0.5
    // sweeps a 0.45 sphere once a substep moves the body over 0.125.
    const float inner = std::max(single->InnerRadius(single->_syncedScale), 1e-3f);
    // Sweep when a substep moves the body by more than a fraction of its size; the swept sphere sits inside it.
    rb.setCcdMotionThreshold(inner * 0.25f);
    rb.setCcdSweptSphereRadius(inner * 0.9f);
}

// Moves the body at once and leaves its velocities as they are. The followers come last because
// they are placed from the body's new pose.
void PhysicsScene::TeleportBody(Rigidbody& body, const glm::vec3& position, const glm::quat& rotation) {
    btRigidBody& rb = *body._rb;
    btTransform pose = ToBt(position, rotation);
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    body._proxy.movedAt = _substep;
    rb.updateInertiaTensor();
    if (body._inWorld) _bt->world.updateSingleAabb(&rb);
    rb.activate(true);
    body._syncedPosition = position;
    body._syncedRotation = rotation;
    UpdateFollowers(body);
}

void PhysicsScene::QueueForce(Rigidbody& body) {
    // The flag keeps the body in the list once without a search, however many forces arrive.
    if (body._hasPendingForce) return;
    body._hasPendingForce = true;
    _forceBodies.push_back(&body);
}

void PhysicsScene::QueueKinematicMove(Rigidbody& body) {
    if (std::find(_kinematicMovers.begin(), _kinematicMovers.end(), &body) == _kinematicMovers.end())
        _kinematicMovers.push_back(&body);
}

void PhysicsScene::UpdateFollowers(Rigidbody& body) {
    if (body._triggers.empty()) return;
    const btTransform& pose = body._rb->getWorldTransform();
    for (Collider* c : body._triggers) {
        if (!c->_object) continue;
        // The synced pose is relative to the body: offset (0, 1, 0) on an unrotated body at (10,
        // 0, 0) lands at (10, 1, 0).
        const btTransform placed = pose * ToBt(c->_syncedPosition, c->_syncedRotation);
        // An unchanged pose is skipped so that movedAt records real moves only.
        if (placed == c->_object->getWorldTransform()) continue;
        c->_object->setWorldTransform(placed);
        c->_proxy.movedAt = _substep;
    }
}

}  // namespace engine
