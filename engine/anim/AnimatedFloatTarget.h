// Implemented by components whose named float fields animation clips may drive (a rotation angle, an opacity).
#pragma once

#include <string_view>

namespace engine {

class AnimatedFloatTarget {
public:
    virtual ~AnimatedFloatTarget() = default;
    // True when the property is this component's; the first component that answers true takes the value.
    virtual bool SetAnimatedFloat(std::string_view property, float value) = 0;
};

}  // namespace engine
