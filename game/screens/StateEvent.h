// The parameterless event a screen raises to tell its state what the player chose; every callback added is
// called, in the order added.
#pragma once

#include "game/base/CallbackList.h"

namespace Tierfall {

using StateEvent = Ostrel::CallbackList<>;

}  // namespace Tierfall
