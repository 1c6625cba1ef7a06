/*
 * Runs a board from its start to its finish as states that the flow machine enters, updates and
 * leaves. An update returns the name of the transition to take, or an empty string to stay. Play
 * watches for a win or a loss; after a win the transition state moves the camera and waits for the
 * old board's finish callback. Callbacks from the board and the level-up screen do not change
 * state themselves: they set a flag that the next update reads, and entry clears that flag first.
 */
#include "game/flow/LevelStates.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/GameObject.h"
#include "game/board/PiecesManager.h"
#include "game/data/GameSettings.h"
#include "game/data/PlayerData.h"
#include "game/hud/Hud.h"
#include "game/level/Level.h"
#include "game/level/LevelsManager.h"
#include "game/presentation/VirtualCameraController.h"
#include "game/progression/ScoreCounter.h"

namespace Tierfall {

void StartLevelState::OnEnter() {
    if (IncrementalGameplay* gameplay = Gameplay()) gameplay->StartLevel();
}

void GameplayState::OnEnter() {
    if (IncrementalGameplay* gameplay = Gameplay()) gameplay->SetGameplayState(true);
}
// Pause and continue reuse exit and entry, so the gameplay state is switched off while this state
// is paused and on again afterwards.
void GameplayState::OnContinue() { OnEnter(); }
void GameplayState::OnExit() {
    if (IncrementalGameplay* gameplay = Gameplay()) gameplay->SetGameplayState(false);
}
void GameplayState::OnPause() { OnExit(); }

std::string GameplayState::OnUpdate() {
    IncrementalGameplay* gameplay = Gameplay();
    if (!gameplay) return {};
    // A board that is won and lost in the same frame counts as won.
    if (gameplay->IsCurrentLevelFinished()) {
        // The next board is requested before the transition state enters, since that state asks
        // the levels manager for the next level. Returning here also keeps input and the gameplay
        // update from running on a finished board.
        gameplay->CreateNextLevel(false, true);
        return TRANSITION_NEXT_LEVEL;
    }
    if (gameplay->IsGameOver()) return LOSE_LEVEL;
    gameplay->UpdateInput();
    gameplay->OnUpdate();
    return {};
}

void TransitionToNextLevelState::OnEnter() {
    _finished = false;
    if (BoardClearedUi* banner = _boardClearedUi.Get()) banner->Show();
    IncrementalGameplay* gameplay = Gameplay();
    if (!gameplay) return;
    GameSettings* settings = gameplay->GetGameSettings();
    GoToNextLevel(settings ? settings->GameData().VisualLevelData().endLevelCameraWaitTime : 1.0f);
    gameplay->SetCanMergeState(true);
}

void TransitionToNextLevelState::GoToNextLevel(float cameraWaitTime) {
    IncrementalGameplay* gameplay = Gameplay();
    // A manager wired to this state wins over the gameplay's own. OnEnter has already checked
    // gameplay, so it is used here without a test.
    LevelsManager* levels = _levelsManager ? _levelsManager.Get() : gameplay->GetLevelsManager();
    Level* level = levels ? levels->GetCurrentLevel() : nullptr;
    if (!level) {
        // With no current board there is no finish callback to wait for, so the state ends at its
        // next update.
        _finished = true;
        return;
    }
    // The finish needs a start tier even when there is no next level; the current board's own then
    // stands in.
    int nextStartTier = level->LevelData().StartTier();
    if (Level* next = levels->GetNextLevel()) nextStartTier = next->LevelData().StartTier();

    engine::GameObject* target = engine::GameObject::Create("CameraTarget");
    target->GetTransform().SetPosition(level->GetNextLevelPos());
    if (VirtualCameraController* camera = gameplay->CameraController()) camera->UpdateCamera(target, cameraWaitTime);
    // The camera keeps following the previous target until the wait is over; after that nothing needs it, and
    // one left behind per board would pile up for as long as the game runs.
    if (engine::GameObject* previous = _cameraTarget.Get()) engine::Destroy(previous, cameraWaitTime + 1.0f);
    _cameraTarget = engine::ObjRef<engine::GameObject>(target);
    if (Hud* hud = gameplay->GetHud()) hud->HideAll();

    // The callback can run after either object is gone, so it holds references and checks each one
    // before use.
    engine::ObjRef<TransitionToNextLevelState> self(this);
    engine::ObjRef<LevelsManager> levelsRef(levels);
    level->FinishLevel(nextStartTier, [self, levelsRef] {
        if (LevelsManager* manager = levelsRef.Get()) manager->DestroyLevel(DESTROY_LEVEL_TIME);
        if (TransitionToNextLevelState* state = self.Get()) state->_finished = true;
    });
}

int LevelUpState::CoinsForLevel(const ProgressionDefinitionData& definition, int level) {
    // The product is formed in 64 bits because it can exceed an int. With 50 coins, level 3 pays
    // 150; 1,000,000 coins at level 3,000 would make 3,000,000,000 and is capped at 2,147,483,647.
    // A negative amount pays 0, and a level below 1 counts as 1.
    const int64_t coins = static_cast<int64_t>(std::max(definition.coinsPerLevelUp, 0)) * std::max(level, 1);
    return static_cast<int>(std::min<int64_t>(coins, std::numeric_limits<int32_t>::max()));
}

void LevelUpState::OnEnter() {
    _continueEvent = false;
    _showingLevelUpRv = _numLevelsUpToRV <= 0;
    IncrementalGameplay* gameplay = Gameplay();
    PlayerData* player = gameplay ? gameplay->GetPlayerData() : nullptr;
    const int level = player ? player->PlayerProgressionData().CurrentLevel() : 1;
    // A player level changes nothing on the boards; what it brings is its coins.
    GameSettings* settings = gameplay ? gameplay->GetGameSettings() : nullptr;
    const int coins = settings ? CoinsForLevel(settings->GameData().ProgressionDefinitionData(), level) : 0;
    // The coins are credited on entry, before the screen opens, so the payout does not depend on
    // the button. Entering the state again pays again.
    if (player && coins > 0) player->CurrenciesData().AddResources({CurrencyType::Coins, coins});
    const ScoreCounter* counter = gameplay ? gameplay->GetScoreCounter() : nullptr;
    const int mergesToNext = counter ? counter->BallsToMergeForNextLevelUp() : 0;
    engine::ObjRef<LevelUpState> self(this);
    if (FlowScreens* screens = Screens()) {
        screens->OpenLevelUpScreen(level, coins, mergesToNext, [self] {
            if (LevelUpState* state = self.Get()) state->_continueEvent = true;
        });
    } else {
        // Without a screen no button can be pressed, so the state continues at its next update.
        _continueEvent = true;
    }
}

void LevelUpState::OnExit() {
    if (FlowScreens* screens = Screens()) screens->CloseLevelUpScreen();
}

}  // namespace Tierfall
