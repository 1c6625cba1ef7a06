// A scene object: name, tag, layer, active flag, a transform and an ordered list of components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ObjRef.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeCast.h"

namespace engine {

class Component;
class Transform;
class Scene;

class GameObject final : public Object {
public:
    // Creates an active object at the root of the scene being built, or of the active scene.
    static GameObject* Create(std::string name = "GameObject");
    // First active object with this name in the loaded scenes.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);

    ~GameObject() override;

    Transform& GetTransform() const { return *_transform; }

    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    int Layer() const { return _layer; }
    // One of the 32 physics layers; release keeps any other number, which the physics reads as layer 0.
    void SetLayer(int layer) {
        TF_ASSERT(layer >= 0 && layer < 32, "GameObject: layer " + std::to_string(layer) + " is out of range 0..31");
        _layer = layer;
    }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // The scene of the root of this object's hierarchy.
    Scene* GetScene() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    using Cloner = bool (*)(const Component&, GameObject&);
    // Engine use: adds a built component; cloner copies it into another object when instantiating.
    Component* AttachComponent(std::unique_ptr<Component> component, Cloner cloner,
                               uint8_t phases = detail::kAllPhases);

private:
    friend class World;
    friend class Transform;
    friend class Component;

    GameObject();

    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    Transform* _transform = nullptr;
    Scene* _scene = nullptr;  // set on roots; children answer their root's
    std::vector<std::unique_ptr<Component>> _components;
    // One clone function per component, in the same order; null when the type cannot be copied.
    std::vector<Cloner> _cloners;

public:
    // Engine use: the clone function of the component at this index.
    Cloner ClonerAt(size_t index) const { return _cloners.at(index); }
};

// Copies a template hierarchy; references inside it are remapped to the copies. Placed under parent if given.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
// Destruction happens at the end of the frame, or after delay seconds of game time.
void Destroy(Object* object, float delay = 0.0f);
void DestroyImmediate(Object* object);
// Moves the object's root to the scene that is kept across scene loads.
void DontDestroyOnLoad(GameObject* object);

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}


namespace detail {
template <class T>
bool CloneComponent(const Component& source, GameObject& target);

// Whether T overrides a per-frame callback: a pointer to the member that T inherits unchanged is Component's.
// What cannot be told (an override T hides from us, overloads) counts as overridden.
#define TF_OVERRIDES_PHASE(T, Method)                                                           \
    [] {                                                                                         \
        if constexpr (requires { &T::Method; })                                                  \
            return !std::is_same_v<decltype(&T::Method), void (Component::*)()>;                 \
        else                                                                                     \
            return true;                                                                         \
    }()
template <class T>
constexpr uint8_t FramePhasesOf() {
    uint8_t phases = 0;
    if (TF_OVERRIDES_PHASE(T, Update)) phases |= kUpdatePhase;
    if (TF_OVERRIDES_PHASE(T, LateUpdate)) phases |= kLateUpdatePhase;
    if (TF_OVERRIDES_PHASE(T, FixedUpdate)) phases |= kFixedUpdatePhase;
    return phases;
}
#undef TF_OVERRIDES_PHASE

template <class T>
GameObject::Cloner ClonerFor() {
    if constexpr (std::is_copy_constructible_v<T>) {
        return &CloneComponent<T>;
    } else {
        return nullptr;
    }
}

template <class T>
bool CloneComponent(const Component& source, GameObject& target) {
    target.AttachComponent(std::make_unique<T>(static_cast<const T&>(source)), &CloneComponent<T>, FramePhasesOf<T>());
    return true;
}
}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    return static_cast<T*>(AttachComponent(std::move(component), detail::ClonerFor<T>(), detail::FramePhasesOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components)
        if (!c->IsDestroyed())
            if (auto* t = SearchCast<T>(c.get())) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : _components)
        if (!c->IsDestroyed())
            if (auto* t = SearchCast<T>(c.get())) out.push_back(t);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : _transform->Children())
        if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    GetComponents<T>(out);
    for (Transform* child : _transform->Children())
        child->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = _transform; t; t = t->Parent())
        if (T* found = t->GetGameObject().GetComponent<T>()) return found;
    return nullptr;
}

}  // namespace engine
