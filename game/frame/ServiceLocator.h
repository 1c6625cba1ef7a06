// The registry of long-lived systems: finds them by type and ticks them every frame in list order.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "game/frame/SingletonComponent.h"
#include "game/frame/System.h"

namespace Ostrel {

// Holds the registered systems and passes engine events on to them. The static calls return null,
// or do nothing, when no locator is alive, and otherwise work on the single instance. Update first
// spends its frames polling IsReady on the systems and begins ticking them the frame after all are
// ready; LateUpdate and FixedUpdate do not wait for that. Entries are ObjRef handles, so a
// destroyed system reads as null and is skipped.
class ServiceLocator : public SingletonComponent<ServiceLocator> {
public:
    template <class T>
    static T* AddSystem() {
        if (!IsAlive()) return nullptr;
        return Instance()->AddSystemInstance<T>();
    }
    template <class T>
    static T* AddSystem(T* system) {
        if (!IsAlive()) return nullptr;
        return Instance()->AddSystemInstance<T>(system);
    }
    template <class T>
    static T* GetSystem() {
        if (!IsAlive()) return nullptr;
        return Instance()->FindSystem<T>();
    }
    template <class T>
    static void RemoveSystem() {
        if (!IsAlive()) return;
        Instance()->RemoveSystemInstance<T>();
    }

    bool IsReady() const { return _isReady; }
    void OnGameLoaded();
    // The systems in registration order, as the scene wiring listed them.
    const std::vector<engine::ObjRef<System>>& Systems() const { return _systems; }
    // Scene wiring: appends a system built on its own object (the editor-filled list).
    void RegisterSystem(System* system) { _systems.emplace_back(system); }

    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool pauseStatus) override;

private:
    template <class T>
    T* FindSystem() const {
        // Matches derived types too, and the earliest registered match wins. A null entry casts to
        // null and is passed over.
        for (const auto& ref : _systems)
            if (T* t = dynamic_cast<T*>(ref.Get())) return t;
        return nullptr;
    }
    template <class T>
    bool RefuseDuplicate() const {
        if (!FindSystem<T>()) return false;
        engine::Debug::LogError("The System " + engine::ShortTypeName<T>() + " is already created");
        return true;
    }
    template <class T>
    T* AddSystemInstance() {
        // Tested before the host object is created, so a refused call leaves nothing behind in the
        // scene.
        if (RefuseDuplicate<T>()) return nullptr;
        engine::GameObject* host = engine::GameObject::Create(engine::ShortTypeName<T>());
        host->GetTransform().SetParent(&GetTransform());
        T* system = host->AddComponent<T>();
        _systems.emplace_back(system);
        return system;
    }
    template <class T>
    T* AddSystemInstance(T* system) {
        if (RefuseDuplicate<T>()) return nullptr;
        _systems.emplace_back(system);
        return system;
    }
    template <class T>
    void RemoveSystemInstance() {
        for (auto it = _systems.begin(); it != _systems.end(); ++it) {
            if (T* t = dynamic_cast<T*>(it->Get())) {
                // `t` was read beforehand because erase invalidates `it`; returning right after
                // also keeps the loop from advancing it.
                _systems.erase(it);
                engine::Destroy(&t->GetGameObject());
                return;
            }
        }
    }

    std::vector<engine::ObjRef<System>> _systems;
    // Set by Update once all systems are ready and not cleared again, so a system added later is
    // ticked without that check.
    bool _isReady = false;
};

}  // namespace Ostrel
