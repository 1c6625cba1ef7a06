/*
 * Works out world placement by walking up the parent chain on each call; only local position,
 * rotation and scale are stored. World setters go the other way, turning the value into the
 * parent's space before storing it. Changes of placement or parent go through Touch, which raises
 * the stamp callers compare. Reparenting also moves the object between a child list and a scene's
 * root list, then has World bring activation up to date.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Assert.h"
#include "engine/core/World.h"

namespace engine {

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Under itself or under one of its own children would make a cycle; release leaves the hierarchy as it is.
    TF_ASSERT(parent != this && !(parent && parent->IsChildOf(this)),
              "Transform: '" + GetGameObject().Name() + "' cannot be put under itself or its own child");
    if (parent == _parent || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;
    // Read before the link changes, since all three walk the old parent chain.
    glm::vec3 worldPos = Position();
    glm::quat worldRot = Rotation();
    glm::vec3 worldScale = LossyScale();

    GameObject& self = GetGameObject();
    Scene* scene = self.GetScene();
    // An object is listed either among its parent's children or among its scene's roots, so it
    // leaves the one before it enters the other.
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else if (scene) {
        auto& roots = scene->_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), &self), roots.end());
    }
    _parent = parent;
    Touch();
    if (parent) {
        parent->_children.push_back(this);
        // Only roots hold a scene pointer of their own.
        self._scene = nullptr;
    } else {
        Scene* target = scene ? scene : World::Current().Scenes().TargetScene();
        self._scene = target;
        target->_roots.push_back(&self);
    }

    if (worldPositionStays) {
        // With a parent at (10,0,0), unrotated and unscaled, a world position of (12,0,0) is
        // stored as local (2,0,0).
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        // World scale 2 under a parent of scale 4 gives local 0.5; the lower bound avoids a
        // division by zero.
        _localScale = worldScale / glm::max(parentScale, glm::vec3(1e-6f));
        Touch();
    }
    // The new parent may be active where the old one was not, or the reverse, so Awake, OnEnable
    // or OnDisable can run before this returns. During cloning this call leaves activation alone.
    if (!World::Current().IsCloning()) World::Current().RefreshActivation(self);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    if (_parent) {
        list = &_parent->_children;
    } else {
        Scene* scene = GetGameObject().GetScene();
        if (!scene) return 0;
        const auto& roots = scene->_roots;
        auto it = std::find(roots.begin(), roots.end(), &GetGameObject());
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

namespace {
template <class T>
void MoveTo(std::vector<T*>& list, T* item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the removal: moving A to 9 in A, B, C, D leaves three items, so the index
    // becomes 3 and A ends up last.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, item);
}
}  // namespace

void Transform::SetSiblingIndex(int index) {
    if (_parent) {
        MoveTo(_parent->_children, this, index);
    } else if (Scene* scene = GetGameObject().GetScene()) {
        MoveTo(scene->_roots, &GetGameObject(), index);
    }
}

// Any index past the end will do, as MoveTo clamps it.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Looks at direct children only and returns the first whose whole name matches, or null.
Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : _children)
        if (c->GetGameObject().Name() == childName) return c;
    return nullptr;
}

// The walk starts at this transform, so it counts as a child of itself; a null argument gives
// false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

// Only the quaternion is kept, so the angles read back may differ from those set while meaning the
// same rotation.
glm::vec3 Transform::LocalEulerAngles() const { return glm::degrees(glm::eulerAngles(_localRotation)); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    _localRotation = glm::quat(glm::radians(d));
    Touch();
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    // Translation * rotation * scale written out: the rotation's columns scaled, the position as the last
    // column. Two full matrix products fewer per level of the parent chain, which every world position walks.
    glm::mat4 local = glm::mat4_cast(_localRotation);
    local[0] *= _localScale.x;
    local[1] *= _localScale.y;
    local[2] *= _localScale.z;
    local[3] = glm::vec4(_localPosition, 1.0f);
    return _parent ? _parent->LocalToWorldMatrix() * local : local;
}

glm::vec3 Transform::Position() const {
    // The parent's matrix is enough, because a transform's own rotation and scale do not move its
    // origin.
    return _parent ? glm::vec3(_parent->LocalToWorldMatrix() * glm::vec4(_localPosition, 1.0f)) : _localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    _localPosition = _parent ? glm::vec3(_parent->WorldToLocalMatrix() * glm::vec4(world, 1.0f)) : world;
    Touch();
}

glm::quat Transform::Rotation() const { return _parent ? _parent->Rotation() * _localRotation : _localRotation; }

void Transform::SetRotation(const glm::quat& world) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    _localRotation = _parent ? glm::inverse(_parent->Rotation()) * world : world;
    Touch();
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::EulerAngles() const { return glm::degrees(glm::eulerAngles(Rotation())); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(glm::quat(glm::radians(d))); }

// A per-axis product, exact only while no rotated child sits under a parent with uneven scale.
glm::vec3 Transform::LossyScale() const { return _parent ? _parent->LossyScale() * _localScale : _localScale; }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
    // Multiplying on the right turns about the transform's own axes; on the left it would turn
    // about the parent's.
    _localRotation = _localRotation * glm::quat(glm::radians(eulerDegrees));
    Touch();
}

}  // namespace engine
