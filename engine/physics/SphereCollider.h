// A sphere collider; its radius scales with the largest axis of the object's scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    // The radius in world units.
    float WorldRadius() const;

    Bounds GetBounds() const override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale, bool needConvex) override;
    bool RescaleShape(btCollisionShape& shape, const glm::vec3& scale) override;
    float InnerRadius(const glm::vec3& scale) const override;

private:
    float _radius = 0.5f;
};

}  // namespace engine
