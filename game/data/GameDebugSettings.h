// The testers' switches, read from config/game_debug_settings.json.
#pragma once

#include <string>

namespace Tierfall {

class PlayerData;

struct GameDebugSettings {
    static constexpr const char* ASSET_PATH = "config/game_debug_settings.json";

    bool physicsSleepAlert = false;  // alert when balls do not come to rest
    bool automaticShooter = false;   // debug builds: a shot is requested every frame
    bool showIntroLevel = false;     // each board's start animation and the tutorial intro
    PlayerData* debugPlayerData = nullptr;  // a player-data asset for tests; neither stored nor read by the game
    bool showDebugUi = false;        // the debug overlay
    bool saveState = false;          // not read by the game

    // Overwrites the switches from the asset; false (logged, switches unchanged) if it cannot be used.
    bool Load(const std::string& relative = ASSET_PATH);

    template <class V>
    void Fields(V& v) {
        v("physicsSleepAlert", physicsSleepAlert);
        v("automaticShooter", automaticShooter);
        v("showIntroLevel", showIntroLevel);
        v("showDebugUi", showDebugUi);
        v("saveState", saveState);
    }
};

}  // namespace Tierfall
