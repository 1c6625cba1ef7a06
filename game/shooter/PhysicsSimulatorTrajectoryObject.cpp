/*
 * Collects one predicted path at a time: positions are appended step by step, the first contact
 * stores an index into them, and Clear empties both before another path is gathered. Start
 * registers the object with the simulator and OnDestroy withdraws it through the stored reference.
 */
#include "game/shooter/PhysicsSimulatorTrajectoryObject.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/shooter/PhysicsSimulator.h"

namespace Tierfall {

void PhysicsSimulatorTrajectoryObject::Awake() {
    _collider = GetComponent<engine::Collider>();
    _rigidBody = GetComponent<engine::Rigidbody>();
}

void PhysicsSimulatorTrajectoryObject::Start() {
    PhysicsSimulator* simulator = engine::World::Current().FindObjectOfType<PhysicsSimulator>();
    _physicsSimulator = simulator;
    if (simulator) simulator->SubscribeTrajectorySimulator(*this);
}

void PhysicsSimulatorTrajectoryObject::OnDestroy() {
    if (PhysicsSimulator* simulator = _physicsSimulator.Get()) simulator->UnsubscribeTrajectorySimulator(*this);
}

void PhysicsSimulatorTrajectoryObject::SimulateTrajectory() {
    if (engine::Rigidbody* body = _rigidBody.Get()) Launch(*body, _simulateTrajectoryAction);
}

// The action runs last, so what it sets on the body is not overridden by the gravity and kinematic
// switches.
void PhysicsSimulatorTrajectoryObject::Launch(engine::Rigidbody& body, const SimulateTrajectoryAction& action) {
    body.SetUseGravity(true);
    body.SetIsKinematic(false);
    if (action) action(body);
}

void PhysicsSimulatorTrajectoryObject::Clear() {
    _simulatedPositions.clear();
    _collision = false;
    _firstContactIndex = -1;
}

void PhysicsSimulatorTrajectoryObject::UpdateSimulatedPhysics(const glm::vec3& position) {
    _simulatedPositions.push_back(position);
}

// With three positions stored, a first contact gives index 3, the slot that step's position will
// fill; later contacts leave it alone.
void PhysicsSimulatorTrajectoryObject::MarkCollision() {
    // Contacts are reported inside a simulated step, before that step's position is appended.
    if (!_collision) _firstContactIndex = static_cast<int>(_simulatedPositions.size());
    _collision = true;
}

}  // namespace Tierfall
