// A simulated body: mass, kinematic and gravity switches, velocities, freeze flags, drag, sleep, forces.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/detail/PhysicsProxy.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;
class ConfigurableJoint;
class PhysicsScene;

enum class ForceMode {
    Force,           // continuous, uses mass: spread over the step
    Acceleration,    // continuous, ignores mass
    Impulse,         // instant, uses mass
    VelocityChange,  // instant, ignores mass
};

enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// Freeze flags with the engine's bit values; any combination of bits is a valid word (-3: all but x position).
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a));
}

// Colliders on this object and its children (down to the next Rigidbody) form its shape. Dynamic bodies
// write their pose to the Transform after each step; setting the Transform teleports the body. The centre of
// mass is the object's origin. Copies carry the settings, never the Bullet objects or the motion.
class Rigidbody final : public Component {
public:
    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    // Fraction of velocity lost per second: each step scales velocity by 1 / (1 + drag * dt).
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    CollisionDetectionMode GetCollisionDetectionMode() const { return _detectionMode; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    // Mass-normalised kinetic energy below which the body may sleep; negative follows the scene's setting.
    float SleepThreshold() const { return _sleepThreshold; }
    void SetSleepThreshold(float threshold);

    // Velocities are zero while the body is not in a scene; setting them then does nothing.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const;  // radians per second
    void SetAngularVelocity(const glm::vec3& velocity);

    // The simulated pose; setting it teleports the body and its Transform at once.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    // A kinematic body moves there during the next step, pushing what it meets; a dynamic one teleports.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);
    glm::vec3 WorldCenterOfMass() const { return Position(); }

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);
    // Pushes away from `center`, falling off linearly from full force at the centre to nothing at `radius`,
    // measured to the nearest point of the body's colliders; radius 0 gives the full force at any distance.
    // upwardsModifier moves the centre down by that much, which lifts what it pushes.
    void AddExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsScene;
    friend class Collider;
    friend class ConfigurableJoint;

    bool Simulated() const { return _rb != nullptr; }
    bool Dynamic() const { return _rb && !_isKinematic; }

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    float _sleepThreshold = -1.0f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    CollisionDetectionMode _detectionMode = CollisionDetectionMode::Discrete;

    // Runtime, owned by the scene.
    PhysicsScene* _scene = nullptr;
    std::unique_ptr<btRigidBody> _rb;
    std::unique_ptr<btCompoundShape> _compound;
    std::vector<Collider*> _colliders;  // solid colliders, in shape order
    std::vector<Collider*> _triggers;   // trigger colliders that follow the body
    std::vector<ConfigurableJoint*> _joints;
    detail::PhysicsProxy _proxy;
    int _listIndex = -1;
    bool _inWorld = false;
    bool _shapeDirty = false;
    bool _wasAwake = false;            // awake at the start of the current step
    bool _hasPendingForce = false;     // listed for force application this step
    bool _hasKinematicTarget = false;
    glm::vec3 _pendingForce{0.0f};
    glm::vec3 _pendingTorque{0.0f};
    glm::vec3 _targetPosition{0.0f};
    glm::quat _targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _velocityBeforeStep{0.0f};
    glm::vec3 _syncedPosition{0.0f};
    glm::quat _syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _syncedScale{1.0f};
    int _syncedLayer = 0;
    uint64_t _syncedClock = 0;  // Transform::ChangeClock() at the last full sync; 0: none since the body changed
};

}  // namespace engine
