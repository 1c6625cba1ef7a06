// The answer of a ray or sphere cast, and whether queries see trigger colliders.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// The pointers are valid until the collider is destroyed; keep an ObjRef to hold on to them.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;  // the body's transform, else the collider's
};

}  // namespace engine
