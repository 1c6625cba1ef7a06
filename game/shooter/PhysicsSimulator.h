// Predicts where bodies go by running a private copy of their surroundings ahead of time, in a physics scene
// of its own that only this component steps. Nothing of the simulation reaches the real scene.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"

namespace engine {
class Collider;
class GameObject;
class PhysicsScene;
class Rigidbody;
class Scene;
}  // namespace engine

namespace Tierfall {

class PhysicsSimulatorObject;
class PhysicsSimulatorTrajectoryObject;

// A real collider (and body) and its copy in the simulation scene; either body may be absent.
struct PhysicsSimulatorHelper {
    engine::ObjRef<engine::Collider> _referenceCollider;
    engine::ObjRef<engine::Rigidbody> _referenceRigidBody;
    engine::ObjRef<engine::Collider> _simulatedCollider;
    engine::ObjRef<engine::Rigidbody> _simulatedRigidBody;
    // Set for the copy of a predicted body.
    engine::ObjRef<PhysicsSimulatorTrajectoryObject> _trajectory;
};

class PhysicsSimulator : public engine::Component {
public:
    static constexpr const char* SCENE_NAME = "SimulatePhysics";
    // The editor's bounds of the simulated step.
    static constexpr float kMinFixedStep = 0.01f;
    static constexpr float kMaxFixedStep = 1.0f;

    void SetSimulationTime(float seconds) { _simulationTime = seconds; }
    float SimulationTime() const { return _simulationTime; }
    // Kept within [kMinFixedStep, kMaxFixedStep].
    void SetFixedStep(float seconds);
    float FixedStep() const { return _fixedStep; }

    // Creates the simulation scene with its own physics.
    void Awake() override;
    void OnDestroy() override;
    // Puts every copy where its real body is now and simulates the look-ahead.
    void Update() override;

    void SubscribePhysicsObject(PhysicsSimulatorObject& object);
    void UnsubscribePhysicsObject(PhysicsSimulatorObject& object);
    void SubscribeTrajectorySimulator(PhysicsSimulatorTrajectoryObject& object);
    void UnsubscribeTrajectorySimulator(PhysicsSimulatorTrajectoryObject& object);

    engine::PhysicsScene* SimulatePhysicsScene() const { return _simulatePhysicsScene; }
    engine::Scene* SimulateScene() const { return _simulateScene; }
    const std::vector<PhysicsSimulatorHelper>& SimulatedObjects() const { return _simulatedObjects; }

private:
    // The copy of a collider (and body) in the simulation scene; false when it could not be made.
    bool InstantiatePhysicsObject(engine::Collider& collider, PhysicsSimulatorHelper& helper);
    void DiscardCopy(const engine::ObjRef<engine::Collider>& reference);
    void Synchronise(PhysicsSimulatorHelper& helper);

    float _simulationTime = 2.0f;
    float _fixedStep = 0.1f;
    engine::Scene* _simulateScene = nullptr;
    engine::PhysicsScene* _simulatePhysicsScene = nullptr;
    std::vector<engine::ObjRef<PhysicsSimulatorObject>> _subscribedObjects;
    std::vector<engine::ObjRef<PhysicsSimulatorTrajectoryObject>> _subscribedTrajectoryObjects;
    std::vector<PhysicsSimulatorHelper> _simulatedObjects;
    // Each predicted body and its copy's collider.
    struct TrajectoryRelation {
        engine::ObjRef<PhysicsSimulatorTrajectoryObject> real;
        engine::ObjRef<engine::Collider> copy;
    };
    std::vector<TrajectoryRelation> _trajectoryObjectsRelations;
};

}  // namespace Tierfall
