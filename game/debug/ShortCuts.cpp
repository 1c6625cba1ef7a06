/*
 * Builds the whole set of shortcuts in one go and connects them to the game. Init must run after
 * SetFeatureActions: it fills the shared targets, makes the list, then the options page that
 * searches it, and hands the player data to the static DebugOptions. The shortcuts refer to the
 * targets and the list held by this component, so it must stay where it is while they exist.
 */
#include "game/debug/ShortCuts.h"

#include "game/debug/GameDebugOptions.h"
#include "game/level/LevelsManager.h"
#include "game/board/PiecesManager.h"
#include "game/shooter/CheeringSystem.h"

namespace Tierfall {

ShortCuts::ShortCuts() = default;
// Defined here because the header only declares GameDebugOptions, and its unique_ptr needs the
// full type to delete it.
ShortCuts::~ShortCuts() = default;

void ShortCuts::Init(PlayerData* playerData, LevelsManager* levelsManager, PiecesManager* piecesManager,
                     CheeringSystem* cheeringSystem) {
    _targets.playerData = playerData;
    _targets.levelsManager = levelsManager;
    _targets.piecesManager = piecesManager;
    _targets.cheeringSystem = cheeringSystem;
    CreateShortCuts();
    _gameDebugSROptions = std::make_unique<GameDebugOptions>(*this);
    DebugOptions::SetPlayerData(playerData);
}

void ShortCuts::CreateShortCuts() {
    // A second Init starts from an empty list, so no shortcut appears twice.
    _shortCutsList.clear();
    auto add = [this](std::unique_ptr<ShortCut> shortCut) { _shortCutsList.push_back(std::move(shortCut)); };
    add(std::make_unique<WinLevelShortCut>(_targets));
    add(std::make_unique<LoseLevelShortCut>(_targets));
    add(std::make_unique<PhysicsSleepAlertShortCut>());
    add(std::make_unique<AutomaticShooterShortCut>());
    add(std::make_unique<IncreaseTimeScaleShortCut>());
    add(std::make_unique<DecreaseTimeScaleShortCut>());
    add(std::make_unique<CameraShakeShortCut>());
    add(std::make_unique<AddCoinsShortCut>(_targets));
    add(std::make_unique<RemoveCoinsShortCut>(_targets));
    add(std::make_unique<CheeringShortCut>(_targets));
    add(std::make_unique<ComboCounterShortCut>(_targets));
    // Gets the list while it is still being filled; it holds a reference, so the later entries
    // show up in its listing.
    add(std::make_unique<InfoShortCuts>(_shortCutsList));
    add(std::make_unique<UnlockAllBallsShortCut>());
    add(std::make_unique<LockAllBallsShortCut>());
    add(std::make_unique<SaveBoardShortCuts>());
    add(std::make_unique<ResetStateShortCut>(_targets));
    add(std::make_unique<DailyRewardResetDayShortCut>());
    add(std::make_unique<DailyRewardNextDayShortCut>());
    add(std::make_unique<SpinningWheel30Seconds>());
    // Makes tiers 1 to 6, one shortcut each, with a key counted up from Alpha0.
    for (int tier = 1; tier <= 6; ++tier) add(std::make_unique<PieceInShooterShortCut>(_targets, tier));
    // The results are used without a null test, so these five classes must have been added above.
    // The actions are copied now: one set later has no effect until the next Init.
    GetShortCut<UnlockAllBallsShortCut>()->SetAction(_featureActions.unlockAllBalls);
    GetShortCut<LockAllBallsShortCut>()->SetAction(_featureActions.lockAllBalls);
    GetShortCut<DailyRewardResetDayShortCut>()->SetAction(_featureActions.dailyRewardResetDay);
    GetShortCut<DailyRewardNextDayShortCut>()->SetAction(_featureActions.dailyRewardNextDay);
    GetShortCut<SpinningWheel30Seconds>()->SetAction(_featureActions.spinningWheel30Seconds);
}

}  // namespace Tierfall
