// The running engine: owns every scene object, calls component callbacks phase by phase, steps time.
#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjRef.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

class Object;
class GameObject;
class Component;

// An engine facility stepped with the frame (physics, input, audio, rendering).
class WorldModule {
public:
    virtual ~WorldModule() = default;
    virtual void BeginFrame() {}            // before the physics steps and updates (input)
    virtual void PhysicsStep(float) {}      // after FixedUpdate, once per fixed step
    virtual void AfterPhysicsStep() {}      // contact and trigger dispatch
    virtual void Render() {}                // after LateUpdate
    virtual void EndFrame() {}
    virtual void OnObjectDestroyed(Object&) {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world in use; exactly one exists at a time.
    static World& Current();
    static bool Exists();
    // Counts the worlds made in this process; state kept in statics can tell a new world from the old.
    static int Generation();

    SceneManager& Scenes() { return _scenes; }
    RoutineScheduler& Routines() { return _routines; }

    void SetClock(std::unique_ptr<Clock> clock);
    // Most physics steps one frame may take; the rest of a long frame is dropped.
    void SetMaxStepsPerFrame(int steps) { _maxStepsPerFrame = steps; }

    // One whole frame: modules' input, physics steps, Start, Update, routines, LateUpdate, render, end of frame.
    void Frame();
    // Only the fixed-step part, for tests that drive physics directly.
    void FixedStep();

    void SendApplicationFocus(bool hasFocus);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    template <class T>
    T* GetModule() const {
        for (auto& m : _modules)
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        return nullptr;
    }
    template <class T, class... Args>
    T& AddModule(Args&&... args) {
        auto m = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *m;
        _modules.push_back(std::move(m));
        return ref;
    }
    template <class T>
    T& GetOrAddModule() {
        if (T* m = GetModule<T>()) return *m;
        return AddModule<T>();
    }

    // Every component of the loaded scenes (and the persistent one) that is a T, in creation order.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;

    size_t ObjectCount() const { return _objects.size(); }
    bool IsCloning() const { return _cloning > 0; }
    void BeginCloning() { ++_cloning; }
    void EndCloning() { --_cloning; }

    // Engine internals used by GameObject, Component and Transform.
    GameObject* CreateObject(std::string name, Scene* scene);
    void RegisterComponent(Component& component);
    void RefreshActivation(GameObject& root);
    void StopRoutinesOf(GameObject& object);
    void ScheduleDestroy(Object& object, float delay);
    void DestroyNow(Object& object);
    void MoveToScene(GameObject& root, Scene* scene);
    void DestroySceneObjects(Scene& scene);
    bool InSearchableScene(const GameObject& object) const;

private:
    void RunStarts();
    void ProcessDelayedDestroys();
    void FlushDestroyed();
    void MarkDestroyed(GameObject& object);
    void MarkComponentDestroyed(Component& component);
    void CompactComponents();
    template <class T>
    const std::vector<std::pair<size_t, void*>>& ComponentsOfType() const;

    // The components of one searched type, found by casting each component once: searches run every frame
    // (cameras, lights, renderers, canvases) and a cast of every component each time cost more than the game.
    struct TypeIndex {
        size_t scanned = 0;                          // _components[0, scanned) have been looked at
        std::vector<std::pair<size_t, void*>> hits;  // index in _components, the component as the type
    };

    std::vector<std::unique_ptr<WorldModule>> _modules;
    std::vector<std::unique_ptr<GameObject>> _objects;  // creation order
    std::vector<Component*> _components;                // creation order; null once destroyed
    // The components whose classes override Update, LateUpdate or FixedUpdate, in creation order; null once
    // destroyed. Most components override none, and a call to an empty callback is all the others would get.
    std::vector<Component*> _updaters;
    std::vector<Component*> _lateUpdaters;
    std::vector<Component*> _fixedUpdaters;
    mutable std::unordered_map<std::type_index, TypeIndex> _typeIndexes;
    std::vector<std::pair<double, detail::RawRef>> _delayed;
    std::vector<Object*> _destroyQueue;
    SceneManager _scenes;
    RoutineScheduler _routines;
    std::unique_ptr<Clock> _clock;
    double _lastClock = 0.0;
    double _accumulator = 0.0;
    int _maxStepsPerFrame = 8;
    int _cloning = 0;
    bool _freePending = false;
    bool _startsPending = false;  // some enabled component has not started yet
    bool _quitRequested = false;
    bool _shuttingDown = false;
};

template <class T>
const std::vector<std::pair<size_t, void*>>& World::ComponentsOfType() const {
    TypeIndex& index = _typeIndexes[std::type_index(typeid(T))];
    for (; index.scanned < _components.size(); ++index.scanned)
        if (Component* c = _components[index.scanned])
            if (T* t = dynamic_cast<T*>(c)) index.hits.emplace_back(index.scanned, static_cast<void*>(t));
    return index.hits;
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    for (const auto& [at, typed] : ComponentsOfType<T>()) {
        const Component* c = _components[at];
        if (!c || c->IsDestroyed()) continue;
        const GameObject& go = c->GetGameObject();
        if (!InSearchableScene(go)) continue;
        if (!includeInactive && !go.ActiveInHierarchy()) continue;
        out.push_back(static_cast<T*>(typed));
    }
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (const auto& [at, typed] : ComponentsOfType<T>()) {
        const Component* c = _components[at];
        if (!c || c->IsDestroyed()) continue;
        const GameObject& go = c->GetGameObject();
        if (!InSearchableScene(go)) continue;
        if (!includeInactive && !go.ActiveInHierarchy()) continue;
        return static_cast<T*>(typed);
    }
    return nullptr;
}

}  // namespace engine
