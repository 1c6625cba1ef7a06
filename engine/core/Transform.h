// Placement of a scene object: local position, rotation and scale under an ordered parent chain.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// The rotation that leaves everything as it is.
inline constexpr glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

class Transform final : public Component {
public:
    Transform() = default;

    Transform* Parent() const { return _parent; }
    // Keeps the world placement when worldPositionStays, otherwise keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root();

    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const { return _children.at(index); }
    const std::vector<Transform*>& Children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* Find(std::string_view childName) const;
    bool IsChildOf(const Transform* other) const;

    glm::vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& p) {
        _localPosition = p;
        Touch();
    }
    glm::quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& q) {
        _localRotation = q;
        Touch();
    }
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& s) {
        _localScale = s;
        Touch();
    }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& world);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LossyScale() const;

    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }

    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(const glm::vec3& eulerDegrees);

    /// The latest change to the placement of this transform or of any of its parents, on ChangeClock()'s
    /// scale: a caller that keeps ChangeClock() at a look knows nothing moved while this stays at or below it.
    uint64_t ChangeStamp() const {
        uint64_t stamp = _stamp;
        for (const Transform* t = _parent; t; t = t->_parent) stamp = stamp > t->_stamp ? stamp : t->_stamp;
        return stamp;
    }
    /// Counts every change to any transform's placement or parent; never 0.
    static uint64_t ChangeClock() { return s_changeClock; }

private:
    friend class GameObject;
    friend class World;

    void Touch() { _stamp = ++s_changeClock; }

    static inline uint64_t s_changeClock = 1;
    uint64_t _stamp = 0;  // when this transform's own placement or parent last changed
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
};

}  // namespace engine
