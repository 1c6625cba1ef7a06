// Keeps the saved board up to date: every physics step it snapshots the balls of the board that play is on
// (or moving to) into the board file, and answers what the snapshot holds (the shooter's ball, the resting
// balls to restore, whether the board has come to rest, the balls left outside it).
#pragma once

#include <optional>
#include <vector>

#include "engine/core/ObjRef.h"
#include "game/board/BoardSnapshot.h"
#include "game/data/BoardData.h"
#include "game/shooter/ShooterServices.h"

namespace Tierfall {

class LevelsManager;
class PiecesManager;
class PlayerData;

// A component (not a plain object) because the shooter holds it by a checked handle.
class BoardPersistenceManager : public IShooterBoardPersistence {
public:
    void Init(PlayerData* playerData, PiecesManager* piecesManager, LevelsManager* levelsManager);

    // One snapshot of the go-to board; called by the gameplay driver every physics step.
    void UpdateSnapshot();
    // Writes the board file at once.
    void ForceSave();

    int BallsCount() const;
    // The snapshot's ball in the shooter. The first snapshot replaces what the file held before the shooter's
    // first load can ask (that load waits for the board's start), so the file's ball in the shooter is kept
    // aside then and handed out once, to the first read that finds none in the live snapshot.
    std::optional<BoardPieceData> BallInShooter() const override;
    // The records not in the shooter, in snapshot order (a scratch list refilled on each read).
    const std::vector<BoardPieceData>& BoardPieceInIdle();
    bool BoardIsNotSleeping() const;
    // The start-up restore: a resting ball for every saved ball not in the shooter, at its saved place
    // relative to levelPos, with its saved id; balls of the empty (booster) value are dropped. A ball above the
    // board's target, which play cannot make, comes back as the target: it wins the board once instead of every
    // board after it. Returns them.
    std::vector<Piece*> RestoreSavedPieces(const glm::vec3& levelPos, const PieceValue& target);
    const std::vector<engine::ObjRef<Piece>>& PiecesOutsideMap() const;
    // What the last snapshot found; tests take snapshots of chosen balls through it.
    BoardSnapshot& Snapshot() { return _snapshot; }

    // Quitting writes the snapshot even inside the save delay.
    void OnApplicationQuit() override { ForceSave(); }

private:
    BoardData* Data() const;

    PlayerData* _playerData = nullptr;  // owned by the player-data system, which outlives the boards
    engine::ObjRef<PiecesManager> _piecesManager;
    engine::ObjRef<LevelsManager> _levelsManager;
    BoardSnapshot _snapshot;
    std::vector<BoardPieceData> _boardPieceDataList;
    bool _snapshotTaken = false;
    mutable std::optional<BoardPieceData> _savedBallInShooter;
};

}  // namespace Tierfall
