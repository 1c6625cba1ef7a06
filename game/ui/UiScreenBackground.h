// A screen used as the backdrop of other screens; entries that name the same background share it.
#pragma once

#include "game/ui/UiScreen.h"

namespace UiPackage {

class UiScreenBackground : public UiScreen {};

}  // namespace UiPackage
