// The shooter of a level board: holds the ball about to be played, slides it along the lane, drops it straight
// down when the player releases, loads the next one from the board's bag (or a booster ball, or the saved one),
// and decides whether a ball in the death zone ends the level.
#pragma once

#include <functional>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/core/Routine.h"
#include "game/base/PieceValue.h"
#include "game/shooter/ShooterData.h"

namespace Tierfall {

class AimingLine;
class BoosterData;
class DeathZone;
class GameData;
class IShooterBoardPersistence;
class IShooterBoosters;
class Piece;
class PiecesManager;
class PlayerData;

class Shooter : public engine::Component {
public:
    using Callback = std::function<void()>;
    // Seconds from a load request to the start of the ball's appearance.
    static constexpr float kLoadWait = 0.1f;

    // Scene wiring (editor-set values).
    void SetSpawnDelay(float seconds) { _spawnDelay = seconds; }
    void SetSpawnBoosterDelay(float seconds) { _spawnBoosterDelay = seconds; }
    void SetAimingLine(AimingLine* aimingLine);
    // The shooter becomes the death zone's only listener.
    void SetDeathZone(DeathZone* deathZone);

    // Fetches the configuration and player data, records the start position, listens to the death zone.
    void Awake() override;
    void OnDestroy() override;
    // Follows the ball with the shooter (and what hangs under it) and refreshes the aiming line.
    void LateUpdate() override;

    void Init(ShooterData shooterData, PiecesManager* piecesManager, IShooterBoosters* boostersManager,
              IShooterBoardPersistence* boardPersistenceManager);
    void StartShooter() { LoadPiece(0.0f); }
    void LoadPiece(float delay);
    void LoadPiece(float delay, const PieceValue& pieceValue);
    // Slides the loaded ball by dir.x along the world x axis, within the lane.
    void Move(const glm::vec3& dir);
    void ResetMovement();
    // Launches the loaded ball if it is ready, then loads the next one after the spawn delay.
    void Shoot();
    // Replaces the loaded ball by the value shooterTierPiece - 1 tiers above the bag's first value.
    void ChangePieceInShooter(int shooterTierPiece);
    void DestroyPieceInShooter();
    void ReplacePieceWithBooster(const BoosterData* boosterData, Callback cbFinished);
    void DestroyCurrentBooster(Callback cbFinished);
    void DestroyPiecesLowerThanTier(int nextStartTier);
    void UpdatePieceInShooter(Piece& piece);
    void SetBoosterActive(bool active);

    Piece* PieceInShooter() const;
    Piece* LastPiece() const { return _lastPiece.Get(); }
    bool CanMove() const;
    bool CanDoAction() const { return CanMove() && _canShoot; }
    bool BoosterActive() const { return _boosterActive; }
    bool BoosterAnim() const { return _boosterAnim; }
    bool IsLoading() const { return _loadRoutine.IsRunning(); }
    float SpawnDelay() const { return _spawnDelay; }
    float SpawnBoosterDelay() const { return _spawnBoosterDelay; }
    const glm::vec3& StartPosition() const { return _startPosition; }
    const std::optional<ShooterData>& GetShooterData() const { return _shooterData; }
    const std::optional<PieceValue>& PieceValueInShooter() const { return _pieceValueInShooter; }
    // The value the next ordinary load takes from the bag, drawn one load ahead; empty before the first load.
    const std::optional<PieceValue>& NextPieceValue() const { return _nextPieceValue; }

private:
    void PerformMove();
    bool PerformShoot();
    void UpdatAimingLineColor();  // spelled so
    void OnPieceDeathZone(Piece& piece);
    void StartLoad(float delay, const PieceValue& pieceValue);
    // Stops the load in progress; a booster load that is cut short leaves no booster animation behind.
    void StopLoadRoutine();
    void HideAimingLine();
    engine::Routine LoadPieceRoutine(float delay, PieceValue pieceValue);
    engine::Routine LoadBoosterRoutine(const BoosterData* boosterData, float delay, Callback cbFinished);
    engine::Routine CallbackAfter(float delay, Callback cb);
    void SendLoaded(const Piece& piece) const;
    void SendShot(const Piece& piece) const;

    std::optional<ShooterData> _shooterData;
    float _spawnDelay = 0.5f;
    float _spawnBoosterDelay = 1.0f;
    engine::ObjRef<AimingLine> _aimingLine;
    engine::ObjRef<DeathZone> _deathZone;
    engine::ObjRef<PiecesManager> _piecesManager;
    engine::ObjRef<IShooterBoosters> _boostersManager;
    glm::vec3 _movementDir{0.0f};
    engine::ObjRef<Piece> _currentPiece;
    bool _canShoot = false;
    engine::ObjRef<Piece> _lastPiece;
    glm::vec3 _startPosition{0.0f};
    bool _boosterAnim = false;
    bool _boosterActive = false;
    bool _firstLoad = true;
    engine::RoutineHandle _loadRoutine;
    const GameData* _gameData = nullptr;
    PlayerData* _playerData = nullptr;
    std::optional<PieceValue> _pieceValueInShooter;
    std::optional<PieceValue> _nextPieceValue;
    engine::ObjRef<IShooterBoardPersistence> _boardPersistenceManager;
};

}  // namespace Tierfall
