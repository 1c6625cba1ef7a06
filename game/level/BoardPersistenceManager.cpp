/*
 * Copies the balls of the go-to level into the saved board data and answers questions from those
 * records. UpdateSnapshot does the copying, while the readers go back to the same BoardData each
 * time. Init has to come first: without the player data the readers find no records, and without
 * the managers no snapshot is taken. RestoreSavedPieces goes the other way and turns records back
 * into pieces, so it has to read them before a snapshot of a board that is not yet filled replaces
 * them.
 */
#include "game/level/BoardPersistenceManager.h"

#include <string>

#include "engine/core/Log.h"
#include "game/board/PieceLogic.h"
#include "game/board/PiecesManager.h"
#include "game/board/render/PieceRenderer.h"
#include "game/data/PlayerData.h"
#include "game/level/Level.h"
#include "game/level/LevelsManager.h"
#include "game/shooter/Shooter.h"

namespace Tierfall {

namespace {
// Records keep the state as a plain integer, so the enum value is cast once for the comparisons.
constexpr int32_t kInShooter = static_cast<int32_t>(PieceLogic::States::IN_SHOOTER);

std::optional<BoardPieceData> FindInShooter(const BoardData& data) {
    for (const BoardPieceData& record : data.BoardPiecesData())
        if (record.State == kInShooter) return record;
    return std::nullopt;
}
}  // namespace

void BoardPersistenceManager::Init(PlayerData* playerData, PiecesManager* piecesManager, LevelsManager* levelsManager) {
    _playerData = playerData;
    _piecesManager = piecesManager;
    _levelsManager = levelsManager;
}

BoardData* BoardPersistenceManager::Data() const { return _playerData ? &_playerData->BoardData() : nullptr; }

void BoardPersistenceManager::UpdateSnapshot() {
    BoardData* data = Data();
    const PiecesManager* pieces = _piecesManager.Get();
    LevelsManager* levels = _levelsManager.Get();
    Level* level = levels ? levels->GetGoToLevel() : nullptr;
    if (!data || !pieces || !level) return;  // nothing is being played yet
    // This has to happen before Take, which replaces the records the ball is looked up in.
    if (!_snapshotTaken) {
        _snapshotTaken = true;
        _savedBallInShooter = FindInShooter(*data);
    }
    const Shooter* shooter = level->GetShooter();
    const glm::vec3 levelPos = level->GetLevelPos();
    _snapshot.Take(*data, pieces->GetPieces(), levelPos, shooter ? shooter->GetTransform().Position() : levelPos,
                   level->LevelSize());
}

void BoardPersistenceManager::ForceSave() {
    if (BoardData* data = Data()) data->ForceSave();
}

int BoardPersistenceManager::BallsCount() const {
    const BoardData* data = Data();
    return data ? static_cast<int>(data->BoardPiecesData().size()) : 0;
}

std::optional<BoardPieceData> BoardPersistenceManager::BallInShooter() const {
    const BoardData* data = Data();
    std::optional<BoardPieceData> live = data ? FindInShooter(*data) : std::nullopt;
    if (live) return live;
    // Moving from an optional leaves it engaged, so only the reset makes this a one-time answer;
    // both are allowed in a const method because the member is mutable.
    std::optional<BoardPieceData> saved = std::move(_savedBallInShooter);
    _savedBallInShooter.reset();
    return saved;
}

const std::vector<BoardPieceData>& BoardPersistenceManager::BoardPieceInIdle() {
    // The caller gets a reference to this list, so the next call changes what an earlier caller
    // still holds.
    _boardPieceDataList.clear();
    if (const BoardData* data = Data())
        for (const BoardPieceData& record : data->BoardPiecesData())
            if (record.State != kInShooter) _boardPieceDataList.push_back(record);
    return _boardPieceDataList;
}

bool BoardPersistenceManager::BoardIsNotSleeping() const {
    const BoardData* data = Data();
    if (!data) return false;
    // With no records left, balls outside the map still count as movement.
    if (data->BoardPiecesData().empty()) return !_snapshot.PiecesOutSideMap().empty();
    // Any state numbered above the in-shooter one counts as moving, so the order of the enum
    // matters here.
    for (const BoardPieceData& record : data->BoardPiecesData())
        if (record.State > kInShooter) return true;
    return false;
}

std::vector<Piece*> BoardPersistenceManager::RestoreSavedPieces(const glm::vec3& levelPos, const PieceValue& target) {
    std::vector<Piece*> restored;
    PiecesManager* pieces = _piecesManager.Get();
    if (!pieces) return restored;
    // Copied: creating balls does not change the snapshot, but the scratch list is refilled on every read.
    const std::vector<BoardPieceData> saved = BoardPieceInIdle();
    for (const BoardPieceData& record : saved) {
        if (record.PieceValue.GetTierGlobal() == -1) continue;
        PieceValue value = record.PieceValue;
        if (value > target) {
            engine::Debug::LogWarning("board file: ball " + std::to_string(record.Id) + " of " + value.PieceValueString() +
                                      " is above the board's target " + target.PieceValueString() + "; restored as the target");
            value = target;
        }
        // Saved positions are relative to the board, so levelPos brings them back to world space:
        // with levelPos at y -20, a ball saved at y 3 returns at y -17.
        Piece* piece = pieces->CreatePlayablePiece(value, levelPos + record.Position, record.Rotation, record.Id);
        if (!piece) continue;
        if (PieceRenderer* renderer = piece->GetPieceRenderer()) renderer->GoToIdle();
        restored.push_back(piece);
    }
    return restored;
}

const std::vector<engine::ObjRef<Piece>>& BoardPersistenceManager::PiecesOutsideMap() const {
    return _snapshot.PiecesOutSideMap();
}

}  // namespace Tierfall
