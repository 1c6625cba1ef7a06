// The player-data asset: the player's persisted data files, started, saved and reset together.
#pragma once

#include "game/data/PlayerInfoData.h"
#include "game/data/SettingsData.h"
#include "game/frame/PlayerDataSystem.h"

namespace Tierfall {

class PlayerData : public Ostrel::PlayerDataBase {
public:
    static constexpr float TIME_TO_SAVE = 5.0f;
    static constexpr float TIME_TO_SAVE_BOARD = 5.0f;

    // The files of the progression, wallet, skins, board, daily reward and remote settings join these as
    // their features arrive; Init and ResetData walk them in declaration order.
    Tierfall::PlayerInfoData& PlayerInfoData() { return _playerInfoData; }
    Tierfall::SettingsData& SettingsData() { return _settingsData; }

    void Init() override;
    void ResetData() override;

private:
    Tierfall::PlayerInfoData _playerInfoData;
    Tierfall::SettingsData _settingsData;
};

}  // namespace Tierfall
