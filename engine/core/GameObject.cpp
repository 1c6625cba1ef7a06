/*
 * Implements scene objects: lookup, activation, attaching components, copying hierarchies and
 * destruction. Instantiate works in two passes: CloneHierarchy copies objects and components while
 * recording which original slot became which copy, then the handles gathered in the clone context
 * are redirected to the copies. Activation is held back while the world is cloning, so components
 * are not activated with handles that still point at the original. Changes outside cloning refresh
 * activation at once.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Assert.h"
#include "engine/core/World.h"

namespace engine {

namespace detail {

// Set only while Instantiate copies a hierarchy; the two functions below use it without a null
// check, so they may run only then.
CloneContext* g_cloneContext = nullptr;

struct CloneContext {
    std::vector<RawRef*> refs;
};

void RegisterClonedRef(RawRef* ref) { g_cloneContext->refs.push_back(ref); }

// Takes the handle off the list so that the later redirecting pass doesn't write through its
// pointer.
void UnregisterClonedRef(RawRef* ref) {
    auto& refs = g_cloneContext->refs;
    refs.erase(std::remove(refs.begin(), refs.end(), ref), refs.end());
}

}  // namespace detail

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    World& world = World::Current();
    return world.CreateObject(std::move(name), world.Scenes().TargetScene());
}

GameObject* GameObject::Find(std::string_view name) {
    std::vector<Transform*> all;
    World::Current().FindObjectsOfType<Transform>(all);
    for (Transform* t : all)
        if (t->GetGameObject().Name() == name) return &t->GetGameObject();
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    std::vector<Transform*> all;
    World::Current().FindObjectsOfType<Transform>(all);
    for (Transform* t : all)
        if (t->GetGameObject().CompareTag(tag)) return &t->GetGameObject();
    return nullptr;
}

// One inactive ancestor is enough to make the object inactive, whatever its own flag says.
bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = _transform; t; t = t->Parent())
        if (!t->GetGameObject()._activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    if (!World::Current().IsCloning()) World::Current().RefreshActivation(*this);
}

// The root's scene counts for the whole hierarchy, so a child's own _scene is not consulted.
Scene* GameObject::GetScene() const {
    const Transform* t = _transform;
    while (t->Parent()) t = t->Parent();
    return t->GetGameObject()._scene;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, Cloner cloner, uint8_t phases) {
    Component* raw = component.get();
    raw->_gameObject = this;
    raw->_phases = phases;
    _components.push_back(std::move(component));
    // Pushed together with the component, so the same index finds both in CloneHierarchy.
    _cloners.push_back(cloner);
    World& world = World::Current();
    world.RegisterComponent(*raw);
    if (!world.IsCloning() && _transform) world.RefreshActivation(*this);
    return raw;
}

namespace {

using CloneMap = std::unordered_map<uint32_t, Object*>;  // original slot -> copy

GameObject* CloneHierarchy(const GameObject& original, Transform* parent, CloneMap& map) {
    World& world = World::Current();
    GameObject* copy = world.CreateObject(original.Name(), world.Scenes().TargetScene());
    copy->SetTag(original.Tag());
    copy->SetLayer(original.Layer());
    copy->SetActive(original.ActiveSelf());
    map[original.InstanceId()] = copy;

    const Transform& src = original.GetTransform();
    Transform& dst = copy->GetTransform();
    map[src.InstanceId()] = &dst;
    // The parent is set first and the local values after it, so the copy ends with the original's
    // local placement under its new parent.
    if (parent) dst.SetParent(parent, false);
    dst.SetLocalPosition(src.LocalPosition());
    dst.SetLocalRotation(src.LocalRotation());
    dst.SetLocalScale(src.LocalScale());

    const auto& components = original.Components();
    for (size_t i = 1; i < components.size(); ++i) {  // 0 is the transform
        const Component& c = *components[i];
        if (c.IsDestroyed()) continue;
        auto cloner = original.ClonerAt(i);
        // A template's components must be copyable; release leaves the component out of the copy.
        if (!TF_VERIFY(cloner, "Instantiate: a component of '" + original.Name() + "' cannot be copied")) continue;
        cloner(c, *copy);
        // Relies on the cloner having appended the new component last on the copy.
        map[c.InstanceId()] = copy->Components().back().get();
    }
    for (Transform* child : src.Children()) CloneHierarchy(child->GetGameObject(), &dst, map);
    return copy;
}

}  // namespace

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    World& world = World::Current();
    detail::CloneContext context;
    // Kept so that an Instantiate started during another one gives the outer context back.
    detail::CloneContext* previous = detail::g_cloneContext;
    detail::g_cloneContext = &context;
    world.BeginCloning();
    CloneMap map;
    GameObject* copy = CloneHierarchy(original, parent, map);
    detail::g_cloneContext = previous;
    // Point every copied handle that named an object of the original hierarchy at its copy.
    for (detail::RawRef* ref : context.refs) {
        auto it = map.find(ref->slot);
        // Handles to objects outside the copied hierarchy stay as they are, so the copy shares
        // those objects.
        if (it == map.end()) continue;
        // A slot can be reused, so a matching slot with an outdated generation names an earlier
        // object and is left alone. A live handle to slot 7, copied into slot 12, becomes slot 12
        // with that copy's generation.
        if (detail::ResolveSlot(ref->slot, ref->generation) == nullptr) continue;
        ref->slot = it->second->InstanceId();
        ref->generation = it->second->Generation();
    }
    world.EndCloning();
    // A nested call leaves activation to the outer one, which still has handles to redirect or a
    // position to set.
    if (!world.IsCloning()) world.RefreshActivation(*copy);
    return copy;
}

GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    World& world = World::Current();
    // This outer level keeps the inner Instantiate from activating the copy, so its components
    // first become active at the requested position and not at the template's.
    world.BeginCloning();
    GameObject* copy = Instantiate(original, parent);
    copy->GetTransform().SetPositionAndRotation(position, rotation);
    world.EndCloning();
    world.RefreshActivation(*copy);
    return copy;
}

void Destroy(Object* object, float delay) {
    if (!object || object->IsDestroyed()) return;
    World::Current().ScheduleDestroy(*object, delay);
}

void DestroyImmediate(Object* object) {
    if (!object || object->IsDestroyed()) return;
    World::Current().DestroyNow(*object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Moves the root, because the scene belongs to the whole hierarchy; naming a child therefore
    // keeps its ancestors and siblings too.
    GameObject& root = object->GetTransform().Root()->GetGameObject();
    World::Current().MoveToScene(root, World::Current().Scenes().PersistentScene());
}

}  // namespace engine
