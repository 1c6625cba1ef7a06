/*
 * Ties each labelled button of the options page to a method that forces one shortcut, looked up by
 * its class in the ShortCuts list. Buttons pairs that method with a finder for the same class, so
 * the panel can ask whether the shortcut can run before it offers the press. The player data reset
 * does not go through a shortcut but through a static pointer.
 */
#include "game/debug/GameDebugOptions.h"

#include "game/data/PlayerData.h"
#include "game/debug/ShortCuts.h"

namespace Tierfall {

template <class T>
void GameDebugOptions::Force() {
    // A class that is not in the list is passed over silently. Unavailable is not asked here: a
    // feature shortcut without its hook logs a warning from its own Execute.
    if (T* shortCut = _shortCuts.GetShortCut<T>()) shortCut->ForceShortCut();
}

void GameDebugOptions::AutomaticShooter() { Force<AutomaticShooterShortCut>(); }
void GameDebugOptions::WinLevel() { Force<WinLevelShortCut>(); }
void GameDebugOptions::LoseLevel() { Force<LoseLevelShortCut>(); }
void GameDebugOptions::AddCoins() { Force<AddCoinsShortCut>(); }
void GameDebugOptions::UnlockSkins() { Force<UnlockAllBallsShortCut>(); }
void GameDebugOptions::LockSkins() { Force<LockAllBallsShortCut>(); }
void GameDebugOptions::ResetDailyReward() { Force<DailyRewardResetDayShortCut>(); }
void GameDebugOptions::NextDayDailyReward() { Force<DailyRewardNextDayShortCut>(); }
// Inside this class the bare name means the method, so the shortcut class needs its namespace.
void GameDebugOptions::SpinningWheel30Seconds() { Force<Tierfall::SpinningWheel30Seconds>(); }

namespace {
template <class T>
ShortCut* Find(const ShortCuts& shortCuts) {
    return shortCuts.GetShortCut<T>();
}
}  // namespace

// The 9 is part of the return type, so a new row means changing it here, in the array and in the
// header.
const GameDebugOptions::Button (&GameDebugOptions::Buttons())[9] {
    static const Button buttons[9] = {
        {"Automatic Shooter", &GameDebugOptions::AutomaticShooter, &Find<AutomaticShooterShortCut>},
        {"Win Level", &GameDebugOptions::WinLevel, &Find<WinLevelShortCut>},
        {"Lose Level", &GameDebugOptions::LoseLevel, &Find<LoseLevelShortCut>},
        {"Add Coins", &GameDebugOptions::AddCoins, &Find<AddCoinsShortCut>},
        {"Unlock Skins", &GameDebugOptions::UnlockSkins, &Find<UnlockAllBallsShortCut>},
        {"Lock Skins", &GameDebugOptions::LockSkins, &Find<LockAllBallsShortCut>},
        {"Reset Daily Reward", &GameDebugOptions::ResetDailyReward, &Find<DailyRewardResetDayShortCut>},
        {"Next Day Daily Reward", &GameDebugOptions::NextDayDailyReward, &Find<DailyRewardNextDayShortCut>},
        {"Spinning Wheel 30 Seconds", &GameDebugOptions::SpinningWheel30Seconds, &Find<Tierfall::SpinningWheel30Seconds>},
    };
    return buttons;
}

void DebugOptions::Reset() {
    if (_playerData) _playerData->ResetData();
}

}  // namespace Tierfall
