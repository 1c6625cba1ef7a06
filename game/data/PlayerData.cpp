#include "game/data/PlayerData.h"

#include "engine/core/Log.h"

namespace Tierfall {

void PlayerData::Init() {
    _playerInfoData.Init(TIME_TO_SAVE, true);
    _settingsData.Init(TIME_TO_SAVE, true);
    engine::Debug::Log("PlayerData: data files loaded");
}

void PlayerData::ResetData() {
    _playerInfoData.Reset(true);
    _settingsData.Reset(true);
}

}  // namespace Tierfall
