/*
 * Turns a local edge size into world bounds and a Bullet box. SetSize stores only finite,
 * non-negative sizes and asks for a rebuild when the value really changes. BuildShape and
 * RescaleShape compute the half extents by the same formula, which must stay identical for a built
 * box to be recognised as still fitting.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/detail/BulletMath.h"

namespace engine {

using detail::Finite;

namespace {

// Keeps a box solid when its size or scale is 0 on an axis.
constexpr float kMinHalf = 1e-4f;
// The largest margin used. Below a smallest half extent of 0.16 a quarter of that extent takes
// over: 0.1 gives 0.025.
constexpr float kMargin = 0.04f;


// Bullet keeps its margin inside the box; a thin box needs a thinner margin.
float MarginFor(const glm::vec3& half) { return std::min(kMargin, 0.25f * std::min({half.x, half.y, half.z})); }

}  // namespace

void BoxCollider::SetSize(const glm::vec3& size) {
    glm::vec3 used = size;
    // A finite negative size loses its signs, (-2, 1, 1) becoming (2, 1, 1), while NaN or infinity
    // on any axis gives a unit cube. Zero is accepted.
    if (!Finite(size) || size.x < 0.0f || size.y < 0.0f || size.z < 0.0f) {
        used = Finite(size) ? glm::abs(size) : glm::vec3(1.0f);
        Debug::LogWarning("BoxCollider: size is not valid; using (" + std::to_string(used.x) + ", " +
                          std::to_string(used.y) + ", " + std::to_string(used.z) + ")");
    }
    if (used == _size) return;
    _size = used;
    ShapeChanged();
}

Bounds BoxCollider::GetBounds() const {
    const glm::mat4 m = GetTransform().LocalToWorldMatrix();
    const glm::vec3 center = glm::vec3(m * glm::vec4(Center(), 1.0f));
    const glm::vec3 half = 0.5f * _size;
    // Each matrix column is a local axis in world space, and its absolute value is how far that
    // axis reaches. A cube of size 2 turned 45 degrees about Z gets extents of about (1.414,
    // 1.414, 1).
    const glm::vec3 extents = glm::abs(glm::vec3(m[0])) * half.x + glm::abs(glm::vec3(m[1])) * half.y +
                              glm::abs(glm::vec3(m[2])) * half.z;
    return Bounds{center, extents};
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const glm::vec3& scale, bool) {
    // The absolute value handles mirrored objects, whose scale is negative.
    const glm::vec3 half = glm::max(0.5f * glm::abs(_size * scale), glm::vec3(kMinHalf));
    auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    box->setMargin(MarginFor(half));
    return box;
}

bool BoxCollider::RescaleShape(btCollisionShape& shape, const glm::vec3& scale) {
    auto& box = static_cast<btBoxShape&>(shape);
    const glm::vec3 half = glm::max(0.5f * glm::abs(_size * scale), glm::vec3(kMinHalf));
    if (MarginFor(half) != box.getMargin()) return false;
    const btVector3 current = box.getHalfExtentsWithMargin();
    if (current == btVector3(half.x, half.y, half.z)) return true;
    return false;  // Bullet boxes are sized at construction
}

float BoxCollider::InnerRadius(const glm::vec3& scale) const {
    // Not raised to kMinHalf, so a flat box reports 0.
    const glm::vec3 half = 0.5f * glm::abs(_size * scale);
    return std::min({half.x, half.y, half.z});
}

}  // namespace engine
