/*
 * Holds a body's settings and passes changes on to the scene it is in. Enabling the component adds
 * it to the scene chosen by PhysicsWorld, and disabling or destroying it takes it out. Setters
 * store their value even without a scene, while velocities and forces need a live Bullet body that
 * is not kinematic. Continuous forces and kinematic targets are only recorded here and queued with
 * the scene; impulses, velocity changes and teleports take effect at once.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/BulletMath.h"

namespace engine {

using detail::ToBt;
using detail::ToGlm;
using detail::Finite;

namespace {


// Negative, infinite and NaN values are replaced by the fallback with a warning, so they never
// reach the solver.
float NonNegative(const char* what, float value, float fallback) {
    if (std::isfinite(value) && value >= 0.0f) return value;
    Debug::LogWarning(std::string("Rigidbody: ") + what + " " + std::to_string(value) + " is not valid; using " +
                      std::to_string(fallback));
    return fallback;
}

bool CheckVector(const char* what, const glm::vec3& v) {
    if (Finite(v)) return true;
    Debug::LogWarning(std::string("Rigidbody: ") + what + " is not a finite vector; ignored");
    return false;
}

}  // namespace

Rigidbody::Rigidbody() = default;

// The runtime members keep their defaults, so the copy has no scene and its setters only store
// values until it is enabled.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      _mass(other._mass),
      _drag(other._drag),
      _angularDrag(other._angularDrag),
      _sleepThreshold(other._sleepThreshold),
      _useGravity(other._useGravity),
      _isKinematic(other._isKinematic),
      _constraints(other._constraints),
      _detectionMode(other._detectionMode) {}

Rigidbody::~Rigidbody() {
    if (_scene) _scene->RemoveBody(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().SceneFor(GetGameObject()).AddBody(*this); }

void Rigidbody::OnDisable() {
    if (_scene) _scene->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0.0f) {
        Debug::LogWarning("Rigidbody: mass " + std::to_string(mass) + " is not valid; using 1e-7");
        mass = 1e-7f;
    }
    // Catches positive masses below the floor, which pass the check above: 1e-9 becomes 1e-7
    // without a warning. The comparison that follows then sees the value that would really be
    // stored.
    mass = std::max(mass, 1e-7f);
    if (mass == _mass) return;
    _mass = mass;
    if (_scene) _scene->OnBodyMassChanged(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == _isKinematic) return;
    _isKinematic = kinematic;
    if (_scene) _scene->OnBodyKinematicChanged(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    if (!_scene) return;
    _scene->ApplyBodyGravity(*this);
    // A sleeping body is not integrated, so without waking it the new gravity setting would show
    // no effect. The call relies on _rb existing whenever _scene is set.
    _rb->activate(true);
}

void Rigidbody::SetDrag(float drag) {
    _drag = NonNegative("drag", drag, 0.0f);
    if (_scene) _scene->ApplyBodyDamping(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = NonNegative("angular drag", drag, 0.05f);
    if (_scene) _scene->ApplyBodyDamping(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    if (!_scene) return;
    _scene->ApplyBodyFactors(*this);
    _rb->activate(true);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    _detectionMode = mode;
    if (_scene) _scene->OnBodyDetectionChanged(*this);
}

void Rigidbody::SetSleepThreshold(float threshold) {
    // A value that is not finite becomes -1, which means following the scene's threshold.
    _sleepThreshold = std::isfinite(threshold) ? threshold : -1.0f;
    if (_scene) _scene->ApplyBodySleeping(*this);
}

glm::vec3 Rigidbody::Velocity() const { return _rb ? ToGlm(_rb->getLinearVelocity()) : glm::vec3(0.0f); }

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (!Dynamic() || !CheckVector("velocity", velocity)) return;
    // The linear factor scales each axis, so an axis with factor 0 gets no velocity: (3, 2, 0)
    // with factor (0, 1, 1) becomes (0, 2, 0).
    const btVector3 v = ToBt(velocity) * _rb->getLinearFactor();
    // Returning early for an unchanged velocity lets a resting body sleep on, even when a caller
    // sets zero every frame.
    if (v == _rb->getLinearVelocity()) return;
    _rb->setLinearVelocity(v);
    _rb->activate(true);
}

glm::vec3 Rigidbody::AngularVelocity() const { return _rb ? ToGlm(_rb->getAngularVelocity()) : glm::vec3(0.0f); }

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    if (!Dynamic() || !CheckVector("angular velocity", velocity)) return;
    const btVector3 w = ToBt(velocity) * _rb->getAngularFactor();
    if (w == _rb->getAngularVelocity()) return;
    _rb->setAngularVelocity(w);
    _rb->activate(true);
}

glm::vec3 Rigidbody::Position() const {
    return _rb ? ToGlm(_rb->getWorldTransform().getOrigin()) : GetTransform().Position();
}

glm::quat Rigidbody::Rotation() const {
    return _rb ? ToGlm(_rb->getWorldTransform().getRotation()) : GetTransform().Rotation();
}

void Rigidbody::SetPosition(const glm::vec3& position) {
    if (!CheckVector("position", position)) return;
    Transform& t = GetTransform();
    t.SetPosition(position);
    // Both halves of the pose are read back from the Transform, so the rotation is kept while the
    // position changes.
    if (_scene) _scene->TeleportBody(*this, t.Position(), t.Rotation());
}

void Rigidbody::SetRotation(const glm::quat& rotation) {
    Transform& t = GetTransform();
    t.SetRotation(glm::normalize(rotation));
    if (_scene) _scene->TeleportBody(*this, t.Position(), t.Rotation());
}

// Only a kinematic body in a scene gets a target for the next step; otherwise this is the same as
// SetPosition. Repeated calls before the step overwrite the target, so the last one wins.
void Rigidbody::MovePosition(const glm::vec3& position) {
    if (!_isKinematic || !_scene) {
        SetPosition(position);
        return;
    }
    if (!CheckVector("position", position)) return;
    // The first move of a step fills the other half of the target with the current pose. If
    // MoveRotation came first, the flag is already set and its rotation is kept, so the two calls
    // can be combined in either order.
    if (!_hasKinematicTarget) _targetRotation = Rotation();
    _hasKinematicTarget = true;
    _targetPosition = position;
    _scene->QueueKinematicMove(*this);
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    if (!_isKinematic || !_scene) {
        SetRotation(rotation);
        return;
    }
    if (!_hasKinematicTarget) _targetPosition = Position();
    _hasKinematicTarget = true;
    _targetRotation = glm::normalize(rotation);
    _scene->QueueKinematicMove(*this);
}

bool Rigidbody::IsSleeping() const { return _rb && _rb->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() {
    if (_rb) _rb->activate(true);
}

void Rigidbody::Sleep() {
    if (!_rb) return;
    // The velocities are cleared first so that the body does not resume its old motion when it
    // wakes.
    _rb->setLinearVelocity(btVector3(0, 0, 0));
    _rb->setAngularVelocity(btVector3(0, 0, 0));
    _rb->setActivationState(ISLAND_SLEEPING);
}

// Force and Acceleration add up in _pendingForce until the scene applies them, while Impulse and
// VelocityChange alter the velocity right away. A zero force returns before the wake-up at the
// end, so it does not disturb a sleeping body.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!Dynamic() || !CheckVector("force", force) || force == glm::vec3(0.0f)) return;
    switch (mode) {
        case ForceMode::Force:
            _pendingForce += force;
            _scene->QueueForce(*this);
            break;
        case ForceMode::Acceleration:
            // Multiplying by mass lets both continuous modes share one sum of forces: an
            // acceleration of 3 on mass 2 is stored as 6.
            _pendingForce += force * _mass;
            _scene->QueueForce(*this);
            break;
        case ForceMode::Impulse: _rb->applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange:
            _rb->setLinearVelocity(_rb->getLinearVelocity() + ToBt(force) * _rb->getLinearFactor());
            break;
    }
    _rb->activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!Dynamic() || !CheckVector("torque", torque) || torque == glm::vec3(0.0f)) return;
    switch (mode) {
        case ForceMode::Force:
            _pendingTorque += torque;
            _scene->QueueForce(*this);
            break;
        case ForceMode::Acceleration: {
            // Torque for this angular acceleration: the world inertia tensor times it.
            _pendingTorque += ToGlm(_rb->getInvInertiaTensorWorld().inverse() * ToBt(torque));
            _scene->QueueForce(*this);
            break;
        }
        case ForceMode::Impulse: _rb->applyTorqueImpulse(ToBt(torque)); break;
        case ForceMode::VelocityChange:
            // Adding to the velocity directly bypasses the inertia tensor, so the angular factor
            // must be applied here to keep frozen axes still.
            _rb->setAngularVelocity(_rb->getAngularVelocity() + ToBt(torque) * _rb->getAngularFactor());
            break;
    }
    _rb->activate(true);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    if (!Dynamic() || !CheckVector("force", force) || !CheckVector("position", position)) return;
    if (force == glm::vec3(0.0f)) return;
    // The lever arm starts at the centre of mass, which is the body's origin. An arm of (1, 0, 0)
    // and a force of (0, 2, 0) give a torque of (0, 0, 2), and a force applied at the origin gives
    // none.
    const glm::vec3 arm = position - Position();
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: {
            const glm::vec3 f = mode == ForceMode::Force ? force : force * _mass;
            _pendingForce += f;
            _pendingTorque += glm::cross(arm, f);
            _scene->QueueForce(*this);
            break;
        }
        case ForceMode::Impulse: _rb->applyImpulse(ToBt(force), ToBt(arm)); break;
        // The impulse is mass times the wanted velocity change, so mass cancels out of the linear
        // part.
        case ForceMode::VelocityChange: _rb->applyImpulse(ToBt(force * _mass), ToBt(arm)); break;
    }
    _rb->activate(true);
}

// Measures the distance from the lowered centre to the nearest collider, scales the force by it
// and hands the result to AddForce. The push acts through the centre of mass and so adds no
// torque.
void Rigidbody::AddExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!Dynamic() || !std::isfinite(force) || !std::isfinite(radius) || !CheckVector("explosion centre", center))
        return;
    glm::vec3 origin = center;
    if (std::isfinite(upwardsModifier)) origin.y -= upwardsModifier;
    // Colliders added since the last step join the body first, so that a fresh body is measured by its shape.
    _scene->Flush();
    const glm::vec3 com = Position();
    // Distance to the nearest point of the body's colliders; the body's centre when it has none.
    float distance = glm::length(com - origin);
    if (!_colliders.empty()) {
        distance = std::numeric_limits<float>::max();
        for (const Collider* c : _colliders) {
            float d;
            if (const auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
                const glm::vec3 world = c->GetTransform().TransformPoint(c->Center());
                // The distance to the sphere's surface; an origin inside the sphere counts as 0
                // and gets the full force.
                d = std::max(0.0f, glm::length(world - origin) - sphere->WorldRadius());
            } else {
                const Bounds b = c->GetBounds();
                // Other colliders are measured by their world-aligned bounds, so a rotated box can
                // count as nearer than its real surface. An origin inside the bounds gives 0.
                d = glm::length(origin - glm::clamp(origin, b.Min(), b.Max()));
            }
            distance = std::min(distance, d);
        }
    }
    if (radius > 0.0f && distance > radius) return;
    // With radius 10 and distance 4 the factor is 0.6, so a force of 100 becomes 60. At exactly
    // the radius it is 0, and AddForce then returns without waking the body.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    const glm::vec3 away = com - origin;
    const float length = glm::length(away);
    // When the origin lies on the centre of mass there is no direction to normalise, so the push
    // goes straight up.
    const glm::vec3 direction = length > 1e-6f ? away / length : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(direction * (force * falloff), mode);
}

}  // namespace engine
