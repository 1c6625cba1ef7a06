// The debug panel's pages of buttons: the game's options (the most used shortcuts) and the player data page.
#pragma once

#include <string>

namespace Tierfall {

class PlayerData;
class ShortCut;
class ShortCuts;

class GameDebugOptions {
public:
    static constexpr const char* DEBUG_OPTIONS = "DEBUG_OPTIONS";

    explicit GameDebugOptions(ShortCuts& shortCuts) : _shortCuts(shortCuts) {}

    void AutomaticShooter();
    void WinLevel();
    void LoseLevel();
    void AddCoins();
    void UnlockSkins();
    void LockSkins();
    void ResetDailyReward();
    void NextDayDailyReward();
    void SpinningWheel30Seconds();

    // One button of the page: its label, the shortcut it forces, and what it does.
    struct Button {
        const char* label;
        void (GameDebugOptions::*press)();
        ShortCut* (*shortCut)(const ShortCuts&);
    };
    static const Button (&Buttons())[9];
    const ShortCuts& Owner() const { return _shortCuts; }

private:
    template <class T>
    void Force();
    ShortCuts& _shortCuts;
};

// The general options page, "Player Data": a reset of the player's data.
class DebugOptions {
public:
    static constexpr const char* PLAYER_DATA_CATEGORY = "Player Data";
    static void SetPlayerData(PlayerData* playerData) { _playerData = playerData; }
    static PlayerData* GetPlayerData() { return _playerData; }
    // Resets the player's data when the game has set it.
    static void Reset();

private:
    static inline PlayerData* _playerData = nullptr;
};

}  // namespace Tierfall
