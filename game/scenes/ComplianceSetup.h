// Reads the real-name check's settings at start and says whether the check runs in this process.
#pragma once

#include "game/scenes/CommandLine.h"

namespace Tierfall {

// --region (or the settings) turns the check on; a headless run never runs it, since its form waits for a
// person. Sets up the identity endpoint and the extra CA file either way. Logs the outcome without a secret.
bool SetUpCompliance(const CommandLine& options);

}  // namespace Tierfall
