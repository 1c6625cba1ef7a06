// A ball's rigid body and collider, switched between the set-ups of its life (shooter, shot, board, drop, gone).
#pragma once

#include <functional>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/CallbackList.h"
#include "game/data/LimitRotationPieceData.h"

namespace Tierfall {

class PiecePhysics : public engine::Component {
public:
    using RC = engine::RigidbodyConstraints;
    // Normal play: the ball moves in the board's plane and turns freely.
    static constexpr RC BOARD_CONSTRAINTS = RC::FreezePositionZ;
    // In the shooter: slides along x only and does not turn (every flag but freeze position x).
    static constexpr RC SHOOTER_CONSTRAINTS = static_cast<RC>(-3);
    // Dropping through the opening to the next board: moves along y only.
    static constexpr RC DROP_CONSTRAINTS = RC::FreezePositionX | RC::FreezePositionZ;

    using CollisionCallback = std::function<void(const engine::Collision&)>;

    // Template wiring.
    void SetParts(engine::Rigidbody* rigidBody, engine::Collider* collider, bool usePrimitives);
    void SetBallMaterial(std::shared_ptr<engine::PhysicMaterial> material) { _ballMaterial = std::move(material); }
    void SetMeshOverriden(bool overriden) { _meshOverriden = overriden; }
    bool MeshOverriden() const { return _meshOverriden; }
    void SetMinVelocityForRotation(bool enabled) { _minVelocityForRotation = enabled; }
    bool MinVelocityForRotation() const { return _minVelocityForRotation; }
    void SetLimitRotationOverride(bool overrideLimits, const LimitRotationPieceData& limits);

    void Init(CollisionCallback onCollision);
    void ActivePhysics();
    void InShooter();
    void Shoot(const glm::vec3& startSpeed);
    void InTarget();
    void Idle();
    // Stops the go-to-new-level routine if it runs; the body is left kinematic without gravity or collider.
    void RemovePhysics();
    void GoToNewLevel(float levelPosY);
    void SetIsKinematic(bool kinematic);
    void ResetVelocity();
    void ChangeLayer(int layer);
    void ResetLayer();
    void EnableCollisions(bool enabled);
    void SetDrag(float drag, float angularDrag);
    void FreezeRotation(bool freeze);
    void SetRotation(const glm::quat& rotation);
    // Adds an explosion force to the body (force, centre, radius).
    void AddExplosionForce(float force, const glm::vec3& position, float radius);

    const LimitRotationPieceData& GetLimitRotationData() const;
    // True at a speed of exactly `velocity` too.
    bool IsVelocityBiggerThan(float velocity) const;
    bool IsSleeping() const;

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 Scale() const;
    float BoundingSphereRadius() const;

    engine::Rigidbody* RigidBody() const { return _rigidBody.Get(); }
    engine::Collider* GetCollider() const { return _collider.Get(); }
    bool IsGoingToNewLevel() const { return _removePhysicsRoutine.IsRunning(); }

    // Extra listeners of the ball's contacts (the booster's).
    Ostrel::CallbackList<const engine::Collision&> OnCollisionOther;

    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Routine RemovePhysicsGoToNewLevel(float levelPosY);
    void SetConstraints(RC constraints);

    engine::ObjRef<engine::Rigidbody> _rigidBody;
    bool _usePrimitives = true;
    bool _meshOverriden = false;
    engine::ObjRef<engine::Collider> _collider;
    std::shared_ptr<engine::PhysicMaterial> _ballMaterial;
    bool _minVelocityForRotation = false;
    bool _overrideLimitRotation = false;
    LimitRotationPieceData _limitRotation;
    CollisionCallback OnCollision;
    engine::RoutineHandle _removePhysicsRoutine;
};

}  // namespace Tierfall
