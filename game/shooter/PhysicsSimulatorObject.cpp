/*
 * Registers its object with the simulator found in the world at Start and withdraws it at
 * OnDestroy; the collider is fetched in Awake, so it is already set when the simulator receives
 * the object.
 */
#include "game/shooter/PhysicsSimulatorObject.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/shooter/PhysicsSimulator.h"

namespace Tierfall {

void PhysicsSimulatorObject::Awake() { _collider = GetComponent<engine::Collider>(); }

void PhysicsSimulatorObject::Start() {
    PhysicsSimulator* simulator = engine::World::Current().FindObjectOfType<PhysicsSimulator>();
    _physicsSimulator = simulator;
    if (simulator) simulator->SubscribePhysicsObject(*this);
}

void PhysicsSimulatorObject::OnDestroy() {
    if (PhysicsSimulator* simulator = _physicsSimulator.Get()) simulator->UnsubscribePhysicsObject(*this);
}

}  // namespace Tierfall
