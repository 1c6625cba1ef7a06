// Carries an earlier game's save over into this game's data files, once: its levels, scores, login day,
// coins, boosters and the skins that have a counterpart here.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "game/data/DorunSaveData.h"

namespace Tierfall {

class GameSettings;
class PlayerData;

class DorunSaveDataConverter {
public:
    // Preference store: its presence marks an earlier install.
    static constexpr const char* DORUN_GAME_VERSION = "GameVersion";
    // Binary store: set once the conversion is done.
    static constexpr const char* DORUN_GAME_CONVERTED = "GameConverted";
    // Preference store, integer: player level - 1.
    static constexpr const char* DORUN_CURRENT_LEVEL = "CurrentLevel";
    // Binary store, 32-bit: board level - 1.
    static constexpr const char* DORUN_CURRENT_AREA = "CURRENTAREA";
    // Binary store, 64-bit.
    static constexpr const char* DORUN_CURRENT_SCORE = "CURRENT_SCORE";
    static constexpr const char* DORUN_HIGH_SCORE = "HIGH_SCORE";
    // Binary store, 32-bit.
    static constexpr const char* DORUN_CURRENT_LOGIN_DAY = "CycleData_CurrentLoginDay";

    // The player data and the game settings of the service registry.
    DorunSaveDataConverter();
    DorunSaveDataConverter(PlayerData* playerData, GameSettings* gameSettings);

    // An earlier install ("GameVersion" in the preference store) whose conversion has not been recorded.
    bool NeedsConversion() const;
    // Converts when NeedsConversion().
    void ConvertDorunDataToTovData();
    DorunSaveData GetDorunDataConverted() const;
    // Writes every data file at once, and records "GameConverted" last, only when all of them were written: a
    // conversion cut short runs again at the next start, and running it again gives the same files.
    void SetDorunDataToTovData(const DorunSaveData& data);
    // This game's data after the conversion, for the log.
    std::map<std::string, std::string> GetPlayerDataConversion() const;

    // Called after each file the conversion writes, with its name; tests stop the process there.
    static void SetAfterWriteHook(std::function<void(const std::string&)> hook);

private:
    PlayerData* _playerData = nullptr;
    GameSettings* _gameSettings = nullptr;
};

}  // namespace Tierfall
