/*
 * Lets an animation clip write the spin angle by name, refusing other names.
 */
#include "game/board/render/RotationHelper.h"

namespace Tierfall {

bool RotationHelper::SetAnimatedFloat(std::string_view property, float value) {
    if (property != ROTATION_ANGLE_PROPERTY) return false;
    _rotationAngle = value;
    return true;
}

}  // namespace Tierfall
