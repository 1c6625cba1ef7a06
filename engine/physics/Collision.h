// What a component hears about a contact: the other collider, its object and body, contact points, velocity.
#pragma once

#include <array>

#include <glm/glm.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    glm::vec3 point{0.0f};
    // Points from the other collider towards this one (up for a ball resting on a floor).
    glm::vec3 normal{0.0f};
    // Negative while the shapes overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Passed by reference to OnCollisionEnter/Exit. The pointers are valid during that call only: keep ObjRefs.
struct Collision {
    static constexpr int kMaxContacts = 4;  // a Bullet manifold holds at most four points

    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the body the other collider belongs to, if any
    Transform* transform = nullptr;    // the other body's transform, else the other collider's
    Collider* thisCollider = nullptr;  // the collider of the receiving side
    // This side's velocity minus the other's, taken at the start of the step that made the contact.
    glm::vec3 relativeVelocity{0.0f};
    // Total impulse the contact applied to this side during the last internal substep.
    glm::vec3 impulse{0.0f};
    int contactCount = 0;  // 0 for exits
    std::array<ContactPoint, kMaxContacts> contacts{};

    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace engine
