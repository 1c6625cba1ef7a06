// Base of every behaviour attached to a scene object, with the lifecycle callbacks the game relies on.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

namespace detail {
// The per-frame callbacks a component's class overrides; the world calls only those.
enum FramePhase : uint8_t { kUpdatePhase = 1, kLateUpdatePhase = 2, kFixedUpdatePhase = 4, kAllPhases = 7 };
}  // namespace detail

class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;  // defined in GameObject.h

    // Frame-stepped routines owned by this component; they stop when its object is deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle& handle);
    void StopAllCoroutines();

    // Lifecycle, called in creation order within each phase.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

protected:
    Component() = default;
    // Copies carry the enabled flag and nothing of the lifecycle.
    Component(const Component& other) : Object(other), _enabled(other._enabled) {}

private:
    friend class GameObject;
    friend class World;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _activeEnabled = false;  // last state told through OnEnable/OnDisable
    uint8_t _phases = detail::kAllPhases;  // set when attached, from the class (see GameObject::AddComponent)
};

}  // namespace engine
