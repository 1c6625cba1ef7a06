/*
 * Start runs the asset's Init, so SetPlayerData has to come first; otherwise it only warns.
 */
#include "game/frame/PlayerDataSystem.h"

#include "engine/core/Log.h"

namespace Ostrel {

void PlayerDataSystem::Start() {
    if (!_playerData) {
        engine::Debug::LogWarning("PlayerDataSystem: no player data asset is set");
        return;
    }
    _playerData->Init();
}

}  // namespace Ostrel
