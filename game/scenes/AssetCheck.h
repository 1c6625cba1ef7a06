// Before the game boots: the assets folder holds every file a run cannot do without.
#pragma once

#include <string>
#include <vector>

namespace Tierfall {

// The configuration assets every run reads, and with a window the shaders it draws with; paths under the
// assets folder.
const std::vector<std::string>& RequiredAssets(bool windowed);
// Empty when the assets folder holds each required file and it can be read. Otherwise one message that names
// the first file missing (or the folder) and every folder searched.
std::string FindMissingAssets(bool windowed);
// Logs the assets folder in use, or the one error of FindMissingAssets. False when the game cannot start.
bool CheckAssets(bool windowed);

}  // namespace Tierfall
