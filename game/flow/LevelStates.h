// The states of one board's life: start it, play it, move on when it is won, and level up the player.
#pragma once

#include "engine/core/ObjRef.h"
#include "game/flow/GameFlowState.h"
#include "game/level/LevelsManager.h"
#include "game/screens/BoardClearedUi.h"

namespace Tierfall {

class LevelsManager;
class PlayerProgressionData;
class ProgressionDefinitionData;

// Starts the current board and hands over to the tutorial on its first update.
class StartLevelState : public GameFlowState {
public:
    static constexpr const char* TUTORIAL_LEVEL = "tutorial_level";

    SettingsAccess AccessToSettings() const override { return SettingsAccess::Now; }

protected:
    void OnEnter() override;
    std::string OnUpdate() override { return TUTORIAL_LEVEL; }
};

// Free play: input and shooter, then the win check before the lose check.
class GameplayState : public GameFlowState {
public:
    static constexpr const char* TRANSITION_NEXT_LEVEL = "next_level";
    static constexpr const char* LOSE_LEVEL = "lose_level";

    SettingsAccess AccessToSettings() const override { return SettingsAccess::Now; }

protected:
    void OnEnter() override;
    void OnContinue() override;
    void OnExit() override;
    void OnPause() override;
    std::string OnUpdate() override;
};

// The board is won: the "board cleared" banner pops up, the target ball travels on, the camera follows, the
// old board goes 3 seconds later.
class TransitionToNextLevelState : public GameFlowState {
public:
    static constexpr const char* TRANSITION_FINISH = "finish";
    static constexpr float DESTROY_LEVEL_TIME = 3.0f;

    void SetLevelsManager(LevelsManager* levelsManager) { _levelsManager = levelsManager; }
    void SetBoardClearedUi(BoardClearedUi* banner) { _boardClearedUi = banner; }
    // A reset would race the old board's finish animation and its deferred removal.
    SettingsAccess AccessToSettings() const override { return SettingsAccess::AfterThisState; }

protected:
    void OnEnter() override;
    std::string OnUpdate() override { return _finished ? TRANSITION_FINISH : std::string(); }

private:
    void GoToNextLevel(float cameraWaitTime);

    engine::ObjRef<LevelsManager> _levelsManager;
    engine::ObjRef<BoardClearedUi> _boardClearedUi;
    // The point the camera moved to at the last transition; it goes once the camera has left it for the next.
    engine::ObjRef<engine::GameObject> _cameraTarget;
    bool _finished = false;
};

// The player's progression level went up: the level-up pays its coins and its screen says so, until the
// screen's continue button.
class LevelUpState : public GameFlowState {
public:
    static constexpr const char* CONTINUE_LEVEL = "continue_level";
    static constexpr int NUM_LEVELS_UP_FOR_RV = 1;

    // The coins a level-up to `level` pays: the configured amount times the level, 0 for a broken amount.
    static int CoinsForLevel(const ProgressionDefinitionData& definition, int level);

protected:
    void OnEnter() override;
    void OnExit() override;
    std::string OnUpdate() override { return _continueEvent ? CONTINUE_LEVEL : std::string(); }

private:
    // Nothing lowers it, so the rewarded-video variant of the screen is never shown.
    int _numLevelsUpToRV = NUM_LEVELS_UP_FOR_RV;
    bool _continueEvent = false;
    bool _showingLevelUpRv = false;
};

}  // namespace Tierfall
