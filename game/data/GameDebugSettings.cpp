/*
 * Fills the debug switches in place through the shared config-asset loader.
 */
#include "game/data/GameDebugSettings.h"

#include "game/data/ConfigAsset.h"

namespace Tierfall {

bool GameDebugSettings::Load(const std::string& relative) { return LoadConfigAsset(relative, *this); }

}  // namespace Tierfall
