// The world module that owns the physics scenes: steps the default one in the fixed update, keeps the others.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/PhysicsScene.h"

namespace engine {

class GameObject;
class Scene;

class PhysicsWorld final : public WorldModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The module of the current world, made on first use.
    static PhysicsWorld& Get();

    PhysicsScene& DefaultScene() { return *_default; }
    // A scene of its own for the objects of `scene`; its owner steps it with Simulate. Null `scene` makes one
    // that nothing joins by itself (a caller can still query it). Objects of `scene` already simulated move
    // there at the next step of the scene they are in.
    PhysicsScene& CreateScene(const Scene* scene, std::string name);
    // The physics scene made for this engine scene, or null.
    PhysicsScene* GetScene(const Scene* scene) const;
    // Members still enabled move to the default scene.
    void DestroyScene(PhysicsScene& physicsScene);
    // Where an object simulates: its engine scene's physics scene, else the default.
    PhysicsScene& SceneFor(const GameObject& object);
    bool HasLocalScenes() const { return !_locals.empty(); }

    // Settings that hold for every scene, as the game's global physics settings do.
    void SetGravity(const glm::vec3& gravity);
    void SetSleepThreshold(float threshold);
    void SetDefaultSolverIterations(int iterations);
    void SetQueriesHitTriggers(bool hit);

    void PhysicsStep(float dt) override;
    void AfterPhysicsStep() override;
    // Wall time of the last step of the default scene (the debug panel shows it).
    double LastStepSeconds() const { return _lastStepSeconds; }

private:
    double _lastStepSeconds = 0.0;
    struct Local {
        int sceneHandle;  // 0: joined by no engine scene
        std::unique_ptr<PhysicsScene> physics;
    };
    std::unique_ptr<PhysicsScene> _default;
    std::vector<Local> _locals;
};

}  // namespace engine
