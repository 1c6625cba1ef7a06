// Clips the drawing of everything below it to its rectangle, and keeps the pointer from hitting what is clipped.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class RectMask final : public Component {};

}  // namespace engine
