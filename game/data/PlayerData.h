// The player-data asset: the player's eight persisted data files, started, saved and reset together.
// Its own asset (config/player_data.json) gives their in-memory starting values, such as the wallet's
// entries, before the files are read.
#pragma once

#include <string>

#include "engine/core/ObjRef.h"
#include "game/data/BoardData.h"
#include "game/data/CurrenciesData.h"
#include "game/data/DailyRewardPlayerData.h"
#include "game/data/PlayerInfoData.h"
#include "game/data/PlayerProgressionData.h"
#include "game/data/RemoteSettingPersistentData.h"
#include "game/data/SettingsData.h"
#include "game/data/ShopSkinsData.h"
#include "game/frame/PlayerDataSystem.h"

namespace Ostrel {
class MessengerSystem;
}

namespace Tierfall {

class PlayerData : public Ostrel::PlayerDataBase {
public:
    static constexpr float TIME_TO_SAVE = 5.0f;
    static constexpr float TIME_TO_SAVE_BOARD = 5.0f;
    static constexpr const char* ASSET_PATH = "config/player_data.json";

    // Overwrites the starting values from the asset; false (logged, values unchanged) if it cannot be used.
    // Init reads the default asset itself unless an asset was loaded before.
    bool LoadAsset(const std::string& relative = ASSET_PATH);

    Tierfall::PlayerProgressionData& PlayerProgressionData() { return _playerProgressionData; }
    Tierfall::PlayerInfoData& PlayerInfoData() { return _playerInfoData; }
    Tierfall::CurrenciesData& CurrenciesData() { return _currenciesData; }
    Tierfall::ShopSkinsData& ShopSkinsData() { return _shopSkinsData; }
    Tierfall::BoardData& BoardData() { return _boardData; }
    Tierfall::SettingsData& SettingsData() { return _settingsData; }
    DailyRewardPlayerData& DailyRewardData() { return _dailyRewardPlayerData; }
    Tierfall::RemoteSettingPersistentData& RemoteSettingPersistentData() { return _remoteSettingPersistentData; }

    // Loads every file in declaration order, or writes its defaults when it is missing.
    void Init() override;
    // Every file back to its first-start state and written (the remote settings file is deleted instead),
    // the session counters restarted, and the preference store erased; then PlayerDataReset is sent.
    void ResetData() override;
    // Hands the event bus to the wallet and to the reset notice.
    void InitSystems(Ostrel::MessengerSystem* messengerSystem);

    template <class V>
    void Fields(V& v) {
        v("_playerProgressionData", _playerProgressionData);
        v("_playerInfoData", _playerInfoData);
        v("_currenciesData", _currenciesData);
        v("_shopSkinsData", _shopSkinsData);
        v("_boardData", _boardData);
        v("_settingsData", _settingsData);
        v("_dailyRewardPlayerData", _dailyRewardPlayerData);
        v("_remoteSettingPersistentData", _remoteSettingPersistentData);
    }

private:
    Tierfall::PlayerProgressionData _playerProgressionData;
    Tierfall::PlayerInfoData _playerInfoData;
    Tierfall::CurrenciesData _currenciesData;
    Tierfall::ShopSkinsData _shopSkinsData;
    Tierfall::BoardData _boardData;
    Tierfall::SettingsData _settingsData;
    DailyRewardPlayerData _dailyRewardPlayerData;
    Tierfall::RemoteSettingPersistentData _remoteSettingPersistentData;
    bool _assetLoaded = false;
    engine::ObjRef<Ostrel::MessengerSystem> _messengerSystem;
};

// The player-data asset registered with the player-data system, or null.
PlayerData* CurrentPlayerData();

}  // namespace Tierfall
