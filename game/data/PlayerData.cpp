/*
 * Brings the player's data files up at start and puts them back to defaults on request. Init
 * applies the asset's starting values first, then lets each file load over them, and last runs the
 * converter on the loaded result. InitSystems has to supply the bus before ResetData, or the reset
 * goes unannounced.
 */
#include "game/data/PlayerData.h"

#include "engine/core/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "game/data/ConfigAsset.h"
#include "game/data/DorunSaveDataConverter.h"
#include "game/data/GameSettings.h"
#include "game/base/Events.h"
#include "game/frame/GameSettingsSystem.h"
#include "game/frame/MessengerSystem.h"
#include "game/frame/ServiceLocator.h"
#include "game/frame/TimeSystem.h"

namespace Tierfall {

bool PlayerData::LoadAsset(const std::string& relative) {
    // Set before the outcome is known, so after a failed load Init does not fall back to the
    // default asset.
    _assetLoaded = true;
    return LoadConfigAsset(relative, *this);
}

void PlayerData::Init() {
    if (!_assetLoaded) (void)LoadAsset();

    // The starting skins are configuration of the game, not of the player data asset.
    auto* settingsSystem = Ostrel::ServiceLocator::GetSystem<Ostrel::GameSettingsSystem>();
    auto* settings = settingsSystem ? dynamic_cast<GameSettings*>(settingsSystem->Settings()) : nullptr;
    if (settings) {
        // Must precede the shop file's Init, which resets to defaults and writes them at once when
        // the file is missing.
        _shopSkinsData.SetInitialSkins(settings->GameData().InitialBallSkins(),
                                       settings->GameData().InitialBackgroundSkins());
    } else {
        engine::Debug::LogWarning("PlayerData: no game settings are registered; no starting skins are granted");
    }

    // With a delay of 5 seconds, a change at second 0 and another at second 3 are both written at
    // about second 5.
    _playerProgressionData.Init(TIME_TO_SAVE, true);
    _playerInfoData.Init(TIME_TO_SAVE, true);
    _currenciesData.Init(TIME_TO_SAVE, true);
    _shopSkinsData.Init(TIME_TO_SAVE, true);
    _boardData.Init(TIME_TO_SAVE_BOARD, true);
    _settingsData.Init(TIME_TO_SAVE, true);
    _dailyRewardPlayerData.Init(TIME_TO_SAVE, true);
    _remoteSettingPersistentData.Init(TIME_TO_SAVE, true);
    engine::Debug::Log("PlayerData: data files loaded");
    // An earlier game's save is carried over once, before anything reads these files.
    DorunSaveDataConverter(this, settings).ConvertDorunDataToTovData();
}

void PlayerData::ResetData() {
    engine::Debug::Log("*********ResetData");
    _playerProgressionData.Reset(true);
    _playerInfoData.Reset(true);
    _currenciesData.Reset(true);
    _shopSkinsData.Reset(true);
    _boardData.Reset(true);
    _dailyRewardPlayerData.Reset(true);
    _settingsData.Reset(true);
    _remoteSettingPersistentData.ForceReset();
    TovPackages::TimerUtils::TimeSystem::ResetValuesEditor();
    engine::PlayerPrefs::DeleteAll();
    // Sent last, so receivers find the values already reset.
    if (Ostrel::MessengerSystem* bus = _messengerSystem.Get()) bus->Send(Ostrel::PlayerDataReset{});
}

void PlayerData::InitSystems(Ostrel::MessengerSystem* messengerSystem) {
    _messengerSystem = messengerSystem;
    _currenciesData.InitSystems(messengerSystem);
}

PlayerData* CurrentPlayerData() {
    auto* system = Ostrel::ServiceLocator::GetSystem<Ostrel::PlayerDataSystem>();
    // Also null when the registered asset is of another type.
    return system ? dynamic_cast<PlayerData*>(system->PlayerData()) : nullptr;
}

}  // namespace Tierfall
