// A box collider, sized in the object's local space.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;

    // Full edge lengths before the object's scale.
    glm::vec3 Size() const { return _size; }
    void SetSize(const glm::vec3& size);

    Bounds GetBounds() const override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale, bool needConvex) override;
    bool RescaleShape(btCollisionShape& shape, const glm::vec3& scale) override;
    float InnerRadius(const glm::vec3& scale) const override;

private:
    glm::vec3 _size{1.0f};
};

}  // namespace engine
