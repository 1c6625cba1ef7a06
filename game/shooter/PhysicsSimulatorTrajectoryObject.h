// A body whose future path the physics simulator predicts: its copy is launched in the simulation scene and
// the copy's positions are collected here, one per simulated step.
#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Tierfall {

class PhysicsSimulator;

class PhysicsSimulatorTrajectoryObject : public engine::Component {
public:
    // Launches a body (the copy): for instance gives it the shot's velocity.
    using SimulateTrajectoryAction = std::function<void(engine::Rigidbody& body)>;

    void SetSimulateTrajectoryAction(SimulateTrajectoryAction action) { _simulateTrajectoryAction = std::move(action); }
    const SimulateTrajectoryAction& GetSimulateTrajectoryAction() const { return _simulateTrajectoryAction; }

    // Takes its own collider and rigid body.
    void Awake() override;
    // Subscribes to the scene's simulator, if there is one.
    void Start() override;
    void OnDestroy() override;

    // Gravity on, dynamic, then the launch action, on this object's own body.
    void SimulateTrajectory();
    // The same launch applied to any body.
    static void Launch(engine::Rigidbody& body, const SimulateTrajectoryAction& action);

    void Clear();
    void UpdateSimulatedPhysics(const glm::vec3& position);
    // The copy started touching another collider; the first time in a look-ahead marks where.
    void MarkCollision();

    engine::Collider* Collider() const { return _collider.Get(); }
    engine::Rigidbody* RigidBody() const { return _rigidBody.Get(); }
    const std::vector<glm::vec3>& SimulatedPositions() const { return _simulatedPositions; }
    bool Collision() const { return _collision; }
    // Index in SimulatedPositions of the first step that ended touching something; -1 when none did.
    int FirstContactIndex() const { return _firstContactIndex; }

private:
    SimulateTrajectoryAction _simulateTrajectoryAction;
    engine::ObjRef<engine::Rigidbody> _rigidBody;
    engine::ObjRef<engine::Collider> _collider;
    engine::ObjRef<PhysicsSimulator> _physicsSimulator;
    std::vector<glm::vec3> _simulatedPositions;
    bool _collision = false;
    int _firstContactIndex = -1;
};

}  // namespace Tierfall
