// Builds the world with the loader and main scenes and runs the game; the body of the executable.
#pragma once

#include "game/scenes/CommandLine.h"

namespace Tierfall {

void RegisterScenes();
// Returns the process exit status.
int RunGame(const CommandLine& options);

}  // namespace Tierfall
