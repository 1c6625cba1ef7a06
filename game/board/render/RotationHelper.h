// Holds the spin angle (degrees) that the "AfterMerge" clip drives; the merge behaviour reads it every frame.
#pragma once

#include <string_view>

#include "engine/anim/AnimatedFloatTarget.h"
#include "engine/core/Component.h"

namespace Tierfall {

class RotationHelper : public engine::Component, public engine::AnimatedFloatTarget {
public:
    static constexpr const char* ROTATION_ANGLE_PROPERTY = "_rotationAngle";

    float RotationAngle() const { return _rotationAngle; }
    void SetRotationAngle(float degrees) { _rotationAngle = degrees; }
    bool SetAnimatedFloat(std::string_view property, float value) override;

    float _rotationAngle = 0.0f;
};

}  // namespace Tierfall
