/*
 * Switches a ball's rigid body between its modes by setting gravity, kinematic state, constraints,
 * layer and collider together. Each mode method sets just the properties it names and leaves the
 * rest from the mode before, so the order of calls matters. The drop to the next board is a
 * coroutine that checks the ball's position each frame until it is low enough. A missing body or
 * collider is tolerated: the setters then do nothing and the queries return a default.
 */
#include "game/board/PiecePhysics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/base/Layers.h"
#include "game/board/BoardConfig.h"
#include "game/data/GameData.h"

namespace Tierfall {

void PiecePhysics::SetParts(engine::Rigidbody* rigidBody, engine::Collider* collider, bool usePrimitives) {
    _rigidBody = rigidBody;
    _collider = collider;
    _usePrimitives = usePrimitives;
}

void PiecePhysics::SetLimitRotationOverride(bool overrideLimits, const LimitRotationPieceData& limits) {
    _overrideLimitRotation = overrideLimits;
    _limitRotation = limits;
}

// Also replaces the contact callback of an earlier Init. The layer is not touched here; Idle or
// ResetLayer puts it back.
void PiecePhysics::Init(CollisionCallback onCollision) {
    OnCollision = std::move(onCollision);
    SetConstraints(BOARD_CONSTRAINTS);
    ActivePhysics();
}

void PiecePhysics::ActivePhysics() {
    if (engine::Rigidbody* rb = _rigidBody.Get()) rb->SetUseGravity(true);
    SetIsKinematic(false);
    EnableCollisions(true);
}

void PiecePhysics::InShooter() {
    ChangeLayer(Layers::PIECE_SHOOTER_INT);
    if (engine::Rigidbody* rb = _rigidBody.Get()) rb->SetUseGravity(false);
    SetIsKinematic(true);
    SetConstraints(SHOOTER_CONSTRAINTS);
    if (engine::Collider* c = _collider.Get()) c->SetSharedMaterial(_ballMaterial);
}

// The layer set by InShooter stays on during the flight; Idle changes it back.
void PiecePhysics::Shoot(const glm::vec3& startSpeed) {
    // Old motion is cleared first, so that the force below gives the ball exactly the start speed.
    ResetVelocity();
    SetIsKinematic(false);
    engine::Rigidbody* rb = _rigidBody.Get();
    if (rb) rb->SetUseGravity(true);
    if (engine::Collider* c = _collider.Get()) c->SetSharedMaterial(_ballMaterial);
    SetConstraints(BOARD_CONSTRAINTS);
    // Comes after the body is made dynamic, since a kinematic body does not respond to forces.
    // VelocityChange ignores mass, so the vector is a speed.
    if (rb) rb->AddForce(startSpeed, engine::ForceMode::VelocityChange);
}

void PiecePhysics::InTarget() {
    SetIsKinematic(true);
    EnableCollisions(false);
}

// Neither gravity nor the collider is switched on here; after RemovePhysics that takes
// ActivePhysics.
void PiecePhysics::Idle() {
    ResetLayer();
    SetIsKinematic(false);
    SetConstraints(BOARD_CONSTRAINTS);
}

void PiecePhysics::RemovePhysics() {
    // A routine left running would switch the collider or gravity on again in a later frame.
    if (_removePhysicsRoutine.IsRunning()) StopCoroutine(_removePhysicsRoutine);
    _removePhysicsRoutine = {};
    if (engine::Rigidbody* rb = _rigidBody.Get()) rb->SetUseGravity(false);
    SetIsKinematic(true);
    EnableCollisions(false);
}

void PiecePhysics::GoToNewLevel(float levelPosY) {
    // One routine at a time: two with different target heights would set the constraints and
    // collider against each other.
    if (_removePhysicsRoutine.IsRunning()) StopCoroutine(_removePhysicsRoutine);
    _removePhysicsRoutine = StartCoroutine(RemovePhysicsGoToNewLevel(levelPosY));
}

engine::Routine PiecePhysics::RemovePhysicsGoToNewLevel(float levelPosY) {
    for (;;) {
        const glm::vec3 position = GetTransform().Position();
        // Ends at the height itself too: with a level at -10, a ball at -9.9 goes on and one at
        // -10 gets its board constraints and collider back. A ball that starts below finishes on
        // the first pass.
        if (!(position.y > levelPosY)) {
            SetConstraints(BOARD_CONSTRAINTS);
            EnableCollisions(true);
            co_return;
        }
        // Until the ball is less than 1 from x = 0 it keeps its collider and can still roll. Then
        // it loses the collider and is held to a vertical fall, so the board and other balls
        // cannot stop it.
        if (std::abs(position.x) < 1.0f) {
            EnableCollisions(false);
            if (engine::Rigidbody* rb = _rigidBody.Get()) {
                rb->SetUseGravity(false);
                rb->SetUseGravity(true);
            }
            SetConstraints(DROP_CONSTRAINTS);
        }
        co_await engine::NextFrame{};
    }
}

// Kinematic bodies get speculative detection, the one continuous mode the engine allows them; dynamic ones
// get continuous detection so that a fast shot cannot pass through walls or balls.
void PiecePhysics::SetIsKinematic(bool kinematic) {
    engine::Rigidbody* rb = _rigidBody.Get();
    if (!rb) return;
    // The two steps are in opposite order in each branch, so that the body is not kinematic while
    // in Continuous mode.
    if (kinematic) {
        rb->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
        rb->SetIsKinematic(true);
    } else {
        rb->SetIsKinematic(false);
        rb->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    }
}

void PiecePhysics::ResetVelocity() {
    engine::Rigidbody* rb = _rigidBody.Get();
    if (!rb) return;
    rb->SetVelocity(glm::vec3(0.0f));
    rb->SetAngularVelocity(glm::vec3(0.0f));
}

void PiecePhysics::ChangeLayer(int layer) { GetGameObject().SetLayer(layer); }

void PiecePhysics::ResetLayer() { ChangeLayer(Layers::PIECE_INT); }

void PiecePhysics::EnableCollisions(bool enabled) {
    if (engine::Collider* c = _collider.Get()) c->SetEnabled(enabled);
}

void PiecePhysics::SetDrag(float drag, float angularDrag) {
    engine::Rigidbody* rb = _rigidBody.Get();
    if (!rb) return;
    rb->SetDrag(drag);
    rb->SetAngularDrag(angularDrag);
}

void PiecePhysics::FreezeRotation(bool freeze) {
    engine::Rigidbody* rb = _rigidBody.Get();
    if (!rb) return;
    const RC current = rb->Constraints();
    // Freezing adds the three rotation flags to whatever is set; freeing keeps the position flags
    // alone. From FreezePositionZ the round trip ends at FreezePositionZ, but a single rotation
    // flag set earlier would be lost.
    SetConstraints(freeze ? current | RC::FreezeRotation : current & RC::FreezePosition);
}

void PiecePhysics::SetRotation(const glm::quat& rotation) {
    if (engine::Rigidbody* rb = _rigidBody.Get()) rb->SetRotation(rotation);
}

void PiecePhysics::AddExplosionForce(float force, const glm::vec3& position, float radius) {
    if (engine::Rigidbody* rb = _rigidBody.Get()) rb->AddExplosionForce(force, position, radius);
}

void PiecePhysics::SetConstraints(RC constraints) {
    if (engine::Rigidbody* rb = _rigidBody.Get()) rb->SetConstraints(constraints);
}

const LimitRotationPieceData& PiecePhysics::GetLimitRotationData() const {
    if (_overrideLimitRotation) return _limitRotation;
    // Static because the method returns a reference, which must outlive the call.
    static const LimitRotationPieceData kNoLimits;
    const GameData* gameData = CurrentGameData();
    return gameData ? gameData->LimitRotationData() : kNoLimits;
}

bool PiecePhysics::IsVelocityBiggerThan(float velocity) const {
    const engine::Rigidbody* rb = _rigidBody.Get();
    // A missing body counts as speed 0, so the answer is then true just for limits of 0 or less.
    const float speed = rb ? glm::length(rb->Velocity()) : 0.0f;
    return speed >= velocity;
}

bool PiecePhysics::IsSleeping() const {
    const engine::Rigidbody* rb = _rigidBody.Get();
    return rb && rb->IsSleeping();
}

glm::vec3 PiecePhysics::Position() const { return GetTransform().Position(); }
glm::quat PiecePhysics::Rotation() const { return GetTransform().Rotation(); }
glm::vec3 PiecePhysics::Scale() const { return GetTransform().LossyScale(); }

// World radius of the ball. Only the x scale is used, so the result fits a ball scaled evenly: a
// sphere radius of 0.5 at scale 2 gives 1.
float PiecePhysics::BoundingSphereRadius() const {
    const engine::Collider* collider = _collider.Get();
    if (!collider) return 0.0f;
    const float scaleX = GetTransform().LossyScale().x;
    if (_usePrimitives) {
        if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(collider))
            return sphere->Radius() * scaleX;
        return collider->GetBounds().extents.x;
    }
    const auto* meshCollider = dynamic_cast<const engine::MeshCollider*>(collider);
    // Without a mesh to measure, the half width of the collider's bounds stands in, and it is not
    // multiplied by the scale.
    if (!meshCollider || !meshCollider->SharedMesh()) return collider->GetBounds().extents.x;
    const engine::CollisionMesh& mesh = *meshCollider->SharedMesh();
    const glm::vec3 centre = mesh.LocalBounds().center;
    float farthest = 0.0f;
    // Measured from the centre of the mesh's bounds, not from its origin, and in local units: a
    // farthest vertex at 0.6 with scale 2 gives 1.2.
    for (const glm::vec3& vertex : mesh.Vertices()) farthest = std::max(farthest, glm::length(vertex - centre));
    return farthest * scaleX;
}

void PiecePhysics::OnCollisionEnter(const engine::Collision& collision) {
    // The callback given to Init runs before the extra listeners, and is empty until Init sets it.
    if (OnCollision) OnCollision(collision);
    OnCollisionOther.Invoke(collision);
}

}  // namespace Tierfall
