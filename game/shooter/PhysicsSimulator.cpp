/*
 * Predicts where moving objects will go by running copies of them ahead in a physics scene of
 * their own. Awake makes that scene and has to come before any subscription, which is refused
 * without it. Subscribing copies an object's collider and body and records the pair in a helper.
 * Each Update puts the copies back to the state of the real objects, steps the scene through the
 * whole simulated time and hands the positions of the predicted copies to their real objects;
 * contacts come back through a relay on the copy.
 */
#include "game/shooter/PhysicsSimulator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/Layers.h"
#include "game/shooter/PhysicsSimulatorObject.h"
#include "game/shooter/PhysicsSimulatorTrajectoryObject.h"

namespace Tierfall {

namespace {

// Rides on the copy of a predicted body and tells the real one when the copy starts touching something.
class SimulatedContactRelay : public engine::Component {
public:
    // Looked up again at each contact, because the real object may be gone while its copy still
    // exists.
    engine::ObjRef<PhysicsSimulatorTrajectoryObject> real;
    void OnCollisionEnter(const engine::Collision&) override {
        if (PhysicsSimulatorTrajectoryObject* trajectory = real.Get()) trajectory->MarkCollision();
    }
};

// Copies one component onto another object through the engine's own clone function of its type.
engine::Component* CloneOnto(const engine::Component& component, engine::GameObject& target) {
    const engine::GameObject& owner = component.GetGameObject();
    const auto& components = owner.Components();
    for (size_t i = 0; i < components.size(); ++i) {
        if (components[i].get() != &component) continue;
        engine::GameObject::Cloner cloner = owner.ClonerAt(i);
        if (!cloner || !cloner(component, target)) return nullptr;
        // Relies on the cloner adding the new component at the end of the target's list.
        return target.Components().back().get();
    }
    return nullptr;
}

template <class T, class List>
bool Contains(const List& list, const T& item) {
    return std::any_of(list.begin(), list.end(), [&](const auto& ref) { return ref.Get() == &item; });
}

}  // namespace

void PhysicsSimulator::SetFixedStep(float seconds) {
    // Update divides the simulated time by this step, so a smaller step means more physics steps
    // in every frame; the limits keep that cost within bounds.
    _fixedStep = std::clamp(seconds, kMinFixedStep, kMaxFixedStep);
}

void PhysicsSimulator::Awake() {
    engine::SceneManager& scenes = engine::World::Current().Scenes();
    // Registered with an empty builder, since the copies are its only content, and only once, so
    // that a later simulator can load the same name again.
    if (!scenes.HasScene(SCENE_NAME)) scenes.RegisterScene(SCENE_NAME, [](engine::Scene&) {});
    if (!scenes.LoadScene(SCENE_NAME, engine::LoadSceneMode::Additive)) {
        engine::Debug::LogError("PhysicsSimulator: the simulation scene could not be made; nothing is predicted");
        // Neither scene pointer has been set at this point; subscribing and Update both test them
        // before doing work.
        return;
    }
    // The scene just loaded is the last one in the list.
    _simulateScene = scenes.GetSceneAt(scenes.SceneCount() - 1);
    _simulatePhysicsScene = &engine::PhysicsWorld::Get().CreateScene(_simulateScene, SCENE_NAME);
}

void PhysicsSimulator::OnDestroy() {
    // During the world's teardown the copies go before this component; they must not be touched then.
    bool copiesGone = false;
    for (const PhysicsSimulatorHelper& helper : _simulatedObjects) {
        engine::Collider* copy = helper._simulatedCollider.Get();
        if (!copy) {
            copiesGone = true;
            continue;
        }
        // Off first, so that the physics scene is empty when it goes: nothing of it moves to the real one.
        copy->GetGameObject().SetActive(false);
    }
    _simulatedObjects.clear();
    _trajectoryObjectsRelations.clear();
    if (_simulatePhysicsScene) engine::PhysicsWorld::Get().DestroyScene(*_simulatePhysicsScene);
    _simulatePhysicsScene = nullptr;
    // One missing copy is taken as the sign of a world teardown, and the scene is then not
    // unloaded from here.
    if (_simulateScene && !copiesGone) engine::World::Current().Scenes().UnloadScene(_simulateScene);
    _simulateScene = nullptr;
}

bool PhysicsSimulator::InstantiatePhysicsObject(engine::Collider& collider, PhysicsSimulatorHelper& helper) {
    if (!_simulateScene || !_simulatePhysicsScene) return false;
    const engine::GameObject& original = collider.GetGameObject();
    engine::Rigidbody* body = original.GetComponent<engine::Rigidbody>();
    // Only the physics is copied: the game's own components stay with the real object, so a simulated contact
    // never reaches game code.
    engine::GameObject* copy = engine::World::Current().CreateObject("Simulated " + original.Name(), _simulateScene);
    copy->SetTag(original.Tag());
    // All copies share one layer, so layer-based collision rules treat them alike, whatever layers
    // the originals are on.
    copy->SetLayer(Layers::SIMULATE_INT);
    const engine::Transform& from = original.GetTransform();
    copy->GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
    // The copy is made without a parent, so the full world scale has to go into its local scale:
    // an original of scale 0.5 under a parent of scale 2 gives a copy of scale 1.
    copy->GetTransform().SetLocalScale(from.LossyScale());
    engine::Rigidbody* copyBody = body ? dynamic_cast<engine::Rigidbody*>(CloneOnto(*body, *copy)) : nullptr;
    auto* copyCollider = dynamic_cast<engine::Collider*>(CloneOnto(collider, *copy));
    if (!copyCollider) {
        engine::Debug::LogWarning("PhysicsSimulator: the collider of " + original.Name() + " cannot be copied");
        engine::DestroyImmediate(copy);
        return false;
    }
    // The helper is filled in only once the copy is complete; after a false return the caller's
    // helper is unchanged.
    helper._referenceCollider = &collider;
    helper._referenceRigidBody = body;
    helper._simulatedCollider = copyCollider;
    helper._simulatedRigidBody = copyBody;
    return true;
}

void PhysicsSimulator::DiscardCopy(const engine::ObjRef<engine::Collider>& reference) {
    auto it = std::find_if(_simulatedObjects.begin(), _simulatedObjects.end(),
                           [&](const PhysicsSimulatorHelper& h) { return h._referenceCollider == reference; });
    if (it == _simulatedObjects.end()) return;
    if (engine::Collider* copy = it->_simulatedCollider.Get()) {
        engine::GameObject& object = copy->GetGameObject();
        // Switched off first, so that the copy is out of the simulation from here on, whenever the
        // destruction itself takes effect.
        object.SetActive(false);
        engine::Destroy(&object);
    }
    _simulatedObjects.erase(it);
}

void PhysicsSimulator::SubscribePhysicsObject(PhysicsSimulatorObject& object) {
    if (Contains(_subscribedObjects, object)) return;
    engine::Collider* collider = object.Collider();
    if (!collider) {
        engine::Debug::LogWarning("PhysicsSimulator: " + object.GetGameObject().Name() + " has no collider to mirror");
        return;
    }
    PhysicsSimulatorHelper helper;
    if (!InstantiatePhysicsObject(*collider, helper)) return;
    // Listed only after the copy exists, so an object whose copy failed is not taken for a
    // duplicate and can subscribe again.
    _subscribedObjects.emplace_back(&object);
    _simulatedObjects.push_back(helper);
}

void PhysicsSimulator::UnsubscribePhysicsObject(PhysicsSimulatorObject& object) {
    auto it = std::find_if(_subscribedObjects.begin(), _subscribedObjects.end(),
                           [&](const auto& ref) { return ref.Get() == &object; });
    if (it == _subscribedObjects.end()) return;
    _subscribedObjects.erase(it);
    // The collider is the key to the copy, so the object must still return the one it had when it
    // subscribed.
    DiscardCopy(engine::ObjRef<engine::Collider>(object.Collider()));
}

void PhysicsSimulator::SubscribeTrajectorySimulator(PhysicsSimulatorTrajectoryObject& object) {
    if (Contains(_subscribedTrajectoryObjects, object)) return;
    engine::Collider* collider = object.Collider();
    if (!collider) {
        engine::Debug::LogWarning("PhysicsSimulator: " + object.GetGameObject().Name() + " has no collider to predict");
        return;
    }
    PhysicsSimulatorHelper helper;
    if (!InstantiatePhysicsObject(*collider, helper)) return;
    helper._trajectory = &object;
    engine::Collider* copyCollider = helper._simulatedCollider.Get();
    // The game's own components are not copied, so this relay is what carries a simulated contact
    // back to the real object.
    copyCollider->GetGameObject().AddComponent<SimulatedContactRelay>()->real = &object;
    if (engine::Rigidbody* copyBody = helper._simulatedRigidBody.Get())
        PhysicsSimulatorTrajectoryObject::Launch(*copyBody, object.GetSimulateTrajectoryAction());
    _subscribedTrajectoryObjects.emplace_back(&object);
    _simulatedObjects.push_back(helper);
    _trajectoryObjectsRelations.push_back(TrajectoryRelation{&object, copyCollider});
}

void PhysicsSimulator::UnsubscribeTrajectorySimulator(PhysicsSimulatorTrajectoryObject& object) {
    auto it = std::find_if(_subscribedTrajectoryObjects.begin(), _subscribedTrajectoryObjects.end(),
                           [&](const auto& ref) { return ref.Get() == &object; });
    if (it == _subscribedTrajectoryObjects.end()) return;
    _subscribedTrajectoryObjects.erase(it);
    std::erase_if(_trajectoryObjectsRelations, [&](const TrajectoryRelation& r) { return r.real.Get() == &object; });
    DiscardCopy(engine::ObjRef<engine::Collider>(object.Collider()));
}

void PhysicsSimulator::Synchronise(PhysicsSimulatorHelper& helper) {
    engine::Collider* real = helper._referenceCollider.Get();
    engine::Collider* copy = helper._simulatedCollider.Get();
    if (!real || !copy) return;
    const engine::Transform& from = real->GetTransform();
    engine::Rigidbody* realBody = helper._referenceRigidBody.Get();
    engine::Rigidbody* copyBody = helper._simulatedRigidBody.Get();
    if (copyBody) {
        // The last prediction left the copy at the end of its path; this brings it back to where
        // the real object is now.
        copyBody->SetPosition(from.Position());
        copyBody->SetRotation(from.Rotation());
    } else {
        copy->GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
    }
    if (realBody && copyBody) {
        copyBody->SetVelocity(realBody->Velocity());
        copyBody->SetAngularVelocity(realBody->AngularVelocity());
    }
    // A predicted body that is held (kinematic, as in the shooter) has no motion of its own to copy: its
    // path is that of a launch from where it is now.
    if (PhysicsSimulatorTrajectoryObject* trajectory = helper._trajectory.Get();
        trajectory && copyBody && (!realBody || realBody->IsKinematic()))
        PhysicsSimulatorTrajectoryObject::Launch(*copyBody, trajectory->GetSimulateTrajectoryAction());
}

void PhysicsSimulator::Update() {
    if (!_simulatePhysicsScene) return;
    // The order matters: old results are cleared first, then the copies are reset, and only then
    // do the steps below fill the trajectories again.
    for (const auto& ref : _subscribedTrajectoryObjects)
        if (PhysicsSimulatorTrajectoryObject* trajectory = ref.Get()) trajectory->Clear();
    for (PhysicsSimulatorHelper& helper : _simulatedObjects) Synchronise(helper);
    // Counted in whole steps: summing the step in floats would add a step now and then (0.02 x 100 < 2).
    const int steps = static_cast<int>(std::ceil(_simulationTime / _fixedStep - 1e-4f));
    // Rounding up covers the whole time: 0.05 s at a step of 0.02 is 2.5, so 3 steps run. The
    // small allowance keeps a quotient such as 100.00001 at 100 steps instead of 101.
    for (int step = 0; step < steps; ++step) {
        _simulatePhysicsScene->Simulate(_fixedStep);
        // Read after every step, so a trajectory receives its positions in time order, one for
        // each step; the starting position is not among them.
        for (const TrajectoryRelation& relation : _trajectoryObjectsRelations) {
            PhysicsSimulatorTrajectoryObject* trajectory = relation.real.Get();
            const engine::Collider* copy = relation.copy.Get();
            if (trajectory && copy) trajectory->UpdateSimulatedPhysics(copy->GetTransform().Position());
        }
    }
}

}  // namespace Tierfall
