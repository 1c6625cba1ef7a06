/*
 * Keeps one default physics scene and a list of local ones, each tied to an engine scene by its
 * handle or to none. SceneFor sends an object to its engine scene's local scene, or to the default
 * when there is none. Settings go to the default scene and to each local one, but the step and the
 * event dispatch here drive only the default. Members of a destroyed local scene are handed to the
 * default, which therefore has to outlive the local ones.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

PhysicsWorld::PhysicsWorld() : _default(std::make_unique<PhysicsScene>("Default", this)) {}

PhysicsWorld::~PhysicsWorld() {
    _locals.clear();
    _default.reset();
}

PhysicsWorld& PhysicsWorld::Get() {
    // Cached per world: the lookup walks the module list.
    static PhysicsWorld* cached = nullptr;
    static int generation = -1;
    // A change of generation means the cached module may belong to an earlier world, so it is
    // looked up again.
    if (!cached || generation != World::Generation()) {
        cached = &World::Current().GetOrAddModule<PhysicsWorld>();
        generation = World::Generation();
    }
    return *cached;
}

PhysicsScene& PhysicsWorld::CreateScene(const Scene* scene, std::string name) {
    const int handle = scene ? scene->Handle() : 0;
    TF_ASSERT(handle == 0 || !GetScene(scene),
              "Physics: scene '" + scene->Name() + "' already has its own physics scene");
    if (handle != 0 && GetScene(scene)) {
        Debug::LogWarning("Physics: scene '" + scene->Name() + "' already has its own physics scene");
        return *GetScene(scene);
    }
    auto physics = std::make_unique<PhysicsScene>(std::move(name), this);
    // Global settings made before this call reach the new scene through this copy; later ones
    // reach it through the setters' loops.
    physics->SetSettings(_default->Settings());
    // The scene lives on the heap, so this reference stays valid when the pointer moves into the
    // list and when the list grows.
    PhysicsScene& ref = *physics;
    _locals.push_back(Local{handle, std::move(physics)});
    return ref;
}

PhysicsScene* PhysicsWorld::GetScene(const Scene* scene) const {
    if (!scene) return nullptr;
    // Handle 0 marks scenes that belong to no engine scene, so it must never match.
    for (const Local& local : _locals)
        if (local.sceneHandle != 0 && local.sceneHandle == scene->Handle()) return local.physics.get();
    return nullptr;
}

void PhysicsWorld::DestroyScene(PhysicsScene& physicsScene) {
    auto it = std::find_if(_locals.begin(), _locals.end(),
                           [&](const Local& l) { return l.physics.get() == &physicsScene; });
    if (it == _locals.end()) return;
    // The scene leaves the list before its members are evicted, so that SceneFor no longer answers
    // with it. The local pointer keeps it alive until EvictAll returns.
    std::unique_ptr<PhysicsScene> doomed = std::move(it->physics);
    _locals.erase(it);
    doomed->EvictAll(_default.get());
}

PhysicsScene& PhysicsWorld::SceneFor(const GameObject& object) {
    if (_locals.empty()) return *_default;
    if (PhysicsScene* local = GetScene(object.GetScene())) return *local;
    return *_default;
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    _default->SetGravity(gravity);
    for (Local& l : _locals) l.physics->SetGravity(gravity);
}

void PhysicsWorld::SetSleepThreshold(float threshold) {
    _default->SetSleepThreshold(threshold);
    for (Local& l : _locals) l.physics->SetSleepThreshold(threshold);
}

void PhysicsWorld::SetDefaultSolverIterations(int iterations) {
    _default->SetDefaultSolverIterations(iterations);
    for (Local& l : _locals) l.physics->SetDefaultSolverIterations(iterations);
}

void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
    _default->SetQueriesHitTriggers(hit);
    for (Local& l : _locals) l.physics->SetQueriesHitTriggers(hit);
}

void PhysicsWorld::PhysicsStep(float dt) {
    const auto begin = std::chrono::steady_clock::now();
    _default->Step(dt);
    _lastStepSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void PhysicsWorld::AfterPhysicsStep() { _default->DispatchEvents(); }

}  // namespace engine
