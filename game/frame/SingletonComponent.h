// A single component of type T, found among the loaded scene objects or created on first use; it survives
// scene changes. IsAlive turns false once it is destroyed, so late callers get null instead of a new one.
#pragma once

#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace Ostrel {

template <class T>
class SingletonComponent : public engine::Component {
public:
    static bool IsAlive() {
        SyncWithWorld();
        return _isAlive;
    }
    static void SetIsAlive(bool alive) {
        SyncWithWorld();
        _isAlive = alive;
    }

    static T* Instance() {
        std::lock_guard<std::mutex> guard(_lock);
        SyncWithWorld();
        if (T* existing = _instance.Get()) {
            _isAlive = true;
            return existing;
        }
        engine::World& world = engine::World::Current();
        std::vector<T*> found;
        world.FindObjectsOfType<T>(found);
        _instance = found.empty() ? nullptr : found.front();
        if (found.size() >= 2) {
            engine::Debug::LogError(
                "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                "Reopening the scene might fix it.");
            return _instance.Get();
        }
        if (!_instance) {
            engine::GameObject* host = engine::GameObject::Create("(singleton) " + engine::FullTypeName<T>());
            _instance = host->AddComponent<T>();
        }
        engine::DontDestroyOnLoad(&_instance->GetGameObject());
        _isAlive = true;
        return _instance.Get();
    }

    void OnDestroy() override {
        if (_instance.Get() == static_cast<T*>(this) || !_instance) _isAlive = false;
    }

protected:
    SingletonComponent() = default;

private:
    // A new engine world starts with a fresh singleton, as a new process would.
    static void SyncWithWorld() {
        if (_worldGeneration != engine::World::Generation()) {
            _worldGeneration = engine::World::Generation();
            _isAlive = true;
            _instance = nullptr;
        }
    }

    static inline bool _isAlive = true;
    static inline engine::ObjRef<T> _instance;
    static inline std::mutex _lock;
    static inline int _worldGeneration = 0;
};

// The lock-free, check-free singleton of the main-thread dispatcher: the T on the object named "DDOL".
template <class T>
class HostObjectSingleton : public engine::Component {
public:
    static T* Instance() {
        engine::GameObject* host = engine::GameObject::Find("DDOL");
        if (!host) {
            host = engine::GameObject::Create("DDOL");
            engine::DontDestroyOnLoad(host);
        }
        if (T* existing = host->GetComponent<T>()) return existing;
        return host->AddComponent<T>();
    }
};

}  // namespace Ostrel
