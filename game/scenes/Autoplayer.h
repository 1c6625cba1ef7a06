// Plays the game by itself: shoots whenever the shooter is ready, aims at a reachable resting ball of the
// loaded value (else at a random x from the seeded random numbers), declines the revive on the failure screen,
// cancels menus, closes the level-up screen, and stops the run after the given number of shots.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/ObjRef.h"
#include "game/flow/FlowScreens.h"
#include "game/frame/Events.h"
#include "game/board/Piece.h"
#include "game/flow/IncrementalGameplay.h"

namespace Tierfall {

class IncrementalGameplay;
class Piece;

// What a run did; kept outside the scene so that it can be printed after the world is gone.
struct AutoplayStats {
    long shots = 0;
    long merges = 0;
    int longestChain = 0;
    int boardsCompleted = 0;
    int playerLevel = 1;
    int score = 0;
    int bestScore = 0;
    int coins = 0;
    std::string maxValue = "0";
    int maxGlobalTier = -1;
    int losses = 0;
    std::string stateHash = "0";
};

class Autoplayer : public FlowScreens {
public:
    void Setup(IncrementalGameplay* gameplay, long shotLimit, std::shared_ptr<AutoplayStats> stats);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OpenFailureScreen(int scoreInMatch, int bestScore, Action onNoThanks, Action onRevive) override;
    void CloseFailureScreen() override {}
    void OpenSettingsScreen(Action onCancel, Action onResetAccepted) override;
    void CloseSettingsScreen() override {}
    void OpenLevelUpScreen(int level, Action onContinue) override;
    void CloseLevelUpScreen() override {}

    void OnShotEvent(Ostrel::ShooterPieceShot shot);
    void OnLevelFinishedEvent(Ostrel::LevelFinished finished);

private:
    std::optional<float> ChooseAim();
    void Record();

    engine::ObjRef<IncrementalGameplay> _gameplay;
    std::shared_ptr<AutoplayStats> _stats;
    long _shotLimit = 0;
    Action _pending;  // a menu answer, given one frame after the menu opened
    int _lastChainStep = 0;
    int _lastLevelNumber = -1;
    std::optional<float> _aim;
    engine::ObjRef<Piece> _aimFor;  // the loaded ball the aim was chosen for
    bool _done = false;
    long _lastProgressShots = -1;
    double _lastProgressTime = 0.0;
};

// A hash of the board: every ball's value and position (to a millimetre), in list order.
std::string BoardStateHash(const IncrementalGameplay& gameplay);
// The run's summary as one JSON line.
std::string AutoplayJson(const AutoplayStats& stats);

}  // namespace Tierfall
