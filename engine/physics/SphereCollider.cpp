/*
 * Turns a local radius and the object's scale into a Bullet sphere shape, a world radius and
 * bounds. The largest absolute scale component multiplies the radius throughout, so the sphere
 * stays round under uneven or mirrored scale.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
constexpr float kMinRadius = 1e-4f;

// Scale (-3, 1, 2) gives 3.
float MaxAbs(const glm::vec3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
}  // namespace

void SphereCollider::SetRadius(float radius) {
    // NaN passes a plain `< 0` test, hence isfinite as well.
    if (!std::isfinite(radius) || radius < 0.0f) {
        Debug::LogWarning("SphereCollider: radius " + std::to_string(radius) + " is not valid; using 0");
        radius = 0.0f;
    }
    // Compared after the correction, so -1 on a sphere of radius 0 warns but leaves the shape
    // alone.
    if (radius == _radius) return;
    _radius = radius;
    ShapeChanged();
}

float SphereCollider::WorldRadius() const { return _radius * MaxAbs(GetTransform().LossyScale()); }

Bounds SphereCollider::GetBounds() const {
    const Transform& t = GetTransform();
    return Bounds{t.TransformPoint(Center()), glm::vec3(WorldRadius())};
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const glm::vec3& scale, bool) {
    return std::make_unique<btSphereShape>(std::max(_radius * MaxAbs(scale), kMinRadius));
}

bool SphereCollider::RescaleShape(btCollisionShape& shape, const glm::vec3& scale) {
    // The same lower bound as in BuildShape, so scaling to zero keeps a positive radius.
    static_cast<btSphereShape&>(shape).setUnscaledRadius(std::max(_radius * MaxAbs(scale), kMinRadius));
    return true;
}

float SphereCollider::InnerRadius(const glm::vec3& scale) const { return _radius * MaxAbs(scale); }

}  // namespace engine
