// The designers' configuration asset: the GameData root and the debug switches, read from assets/config/.
#pragma once

#include "game/data/GameData.h"
#include "game/data/GameDebugSettings.h"
#include "game/frame/GameSettingsSystem.h"

namespace Tierfall {

class GameSettings : public Ostrel::GameSettingsBase {
public:
    // Reads both assets; a missing or broken one is logged and its defaults stay.
    void Load() {
        (void)_gameData.Load();
        (void)_gameDebugSettings.Load();
    }
    Tierfall::GameData& GameData() { return _gameData; }
    Tierfall::GameDebugSettings& GameDebugSettings() { return _gameDebugSettings; }

private:
    Tierfall::GameData _gameData;
    Tierfall::GameDebugSettings _gameDebugSettings;
};

}  // namespace Tierfall
