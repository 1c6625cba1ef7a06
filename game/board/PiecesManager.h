// The one registry and factory of balls: creates them from the pool, keeps the board's list, finds them by
// behaviour and destroys them; also keeps the largest value, the game-over flags, the continue flows and the
// skin swap.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/core/Routine.h"
#include "game/base/PieceValue.h"
#include "game/board/BoardConfig.h"
#include "game/board/Piece.h"
#include "game/board/PieceBehaviors.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine
namespace Ostrel {
class PoolSystem;
class System;
}

namespace Tierfall {

class GameData;
class ILevel;
class ILevelsManager;
class NumberTextureGenerator;
class PieceNumbersPool;
class PiecesData;
class IPieceSkins;

class PiecesManager : public engine::Component {
public:
    // Instances of every template of a skin made when the skin is first used.
    static constexpr int POOL_SIZE_PER_TEMPLATE = 10;

    // Carries what must survive a skin swap (a coin-carrying ball's behaviour) from the old ball to the new.
    using SkinSwapCarryOver = std::function<void(Piece& oldPiece, Piece& newPiece)>;

    PiecesManager();
    ~PiecesManager() override;
    PiecesManager(const PiecesManager&) = delete;

    // Scene wiring.
    void SetLevelsManager(ILevelsManager* levelsManager);
    // A generator given after creation replaces the numbers pool (and its cache).
    void SetTextureGenerator(std::shared_ptr<NumberTextureGenerator> generator);
    void SetSkinSwapCarryOver(SkinSwapCarryOver carryOver) { _skinSwapCarryOver = std::move(carryOver); }
    // Replaces the configuration's continue explosions (scene tuning).
    void SetDeathAndContinueAnimData(const ContinueAnimData& data) { _continueAnimOverride = data; }

    // Takes the configuration root and creates the numbers pool.
    void Awake() override;
    void OnDestroy() override;

    void InitPieceManager(Ostrel::PoolSystem* poolSystem, engine::Transform* poolParent);
    void UpdatePoolPieces();

    // Not registered.
    Piece* CreatePiece(int tierInLevel, const PieceValue& pieceValue, int32_t pieceId);
    // Registered.
    Piece* CreatePlayablePiece(const PieceValue& pieceValue, const glm::vec3& position, const glm::quat& rotation,
                               int32_t pieceId);
    Piece* CreatePieceForTarget(const PieceValue& pieceValue);
    Piece* CreateShopPiece(const PieceValue& pieceValue, const glm::vec3& position);
    void AddPiece(Piece* piece);
    void InitPieceNumber(Piece& piece);

    const std::vector<engine::ObjRef<Piece>>& GetPieces() const { return _pieces; }
    template <class T>
    std::vector<Piece*> GetPiecesByBehaviors() const;
    template <class T>
    int NumPiecesByBehaviors() const {
        return static_cast<int>(GetPiecesByBehaviors<T>().size());
    }
    template <class T>
    std::vector<T*> GetPiecesBehaviors() const;
    // The last ball of the largest value, taken off the list; null on an empty board.
    Piece* GetNRemoveMaxPiece();

    void SetStartOrder(int startOrder) { _startOrder = startOrder; }
    void SetGoToNextLevel(Piece* maxPiece);
    void CreateExplosion(const glm::vec3& explosionPos, float explosionRadius, float explosionForce);
    void CreateExplosionRoutine(const glm::vec3& pos, float time, float explosionRadius, float explosionForce);

    void DestroyPiece(Piece* piece, bool showParticle, bool showAnim, float destroyTime);
    void DestroyShooterPiece(Piece* piece, float destroyTime) { DestroyPiece(piece, false, true, destroyTime); }
    void DestroyShopPiece(Piece* piece);
    void DestroyPiecesLowerThanTier(int nextStartTier);

    void GameOver();
    void RestartProgression();
    void ContinueLevel(Piece* pieceInShooter, ILevel* level);
    void ReviveLevel(Piece* pieceInShooter, ILevel* level);
    void ResetGameOverRoutine(float delay, ILevel* level);

    void SaveBallsIdBeforeShop();
    void UpdateBallsAfterShopClosed();
    void UpdateBallsDorunConversion();
    void UdpatePiecesInBoard();  // spelled so

    const PieceValue& MaxPieceValue() const { return _maxPieceValue; }
    bool IsGameOver() const { return _isGameOver; }
    bool CanBeGameOver() const { return _canBeGameOver; }
    int StartOrder() const { return _startOrder; }
    int EndOOrder() const;  // spelled so
    bool CanShoot() const;
    const std::shared_ptr<PiecesData>& GetPiecesData() const { return _piecesData; }
    PieceNumbersPool* GetPieceNumbersPool() const { return _pieceNumbersPool.get(); }

private:
    void CreateNumbersPool();
    ILevel* CurrentLevel() const;
    void RemoveFromList(const Piece* piece);
    engine::Routine ExplosionAfter(glm::vec3 pos, float time, float explosionRadius, float explosionForce);
    engine::Routine ResetGameOverAfter(float delay, engine::ObjRef<ILevel> level);
    void SubscribeToShop();
    void UnsubscribeFromShop();
    IPieceSkins* Skins() const;

    std::shared_ptr<PiecesData> _piecesData;
    std::shared_ptr<NumberTextureGenerator> _textureGenerator;
    engine::ObjRef<ILevelsManager> _levelsManager;
    std::vector<engine::ObjRef<Piece>> _pieces;
    PieceValue _maxPieceValue;
    int _startOrder = 1;
    std::unique_ptr<PieceNumbersPool> _pieceNumbersPool;
    const GameData* _gameData = nullptr;
    bool _isGameOver = false;
    bool _canBeGameOver = true;
    int32_t _skinSelectedId = 0;
    engine::ObjRef<Ostrel::PoolSystem> _poolSystem;
    engine::ObjRef<Ostrel::System> _shopSystem;  // the system that implements IPieceSkins
    engine::ObjRef<engine::Transform> _poolParent;
    std::vector<int32_t> _piecesDataInPool;
    int _shopSubscription = 0;
    SkinSwapCarryOver _skinSwapCarryOver;
    std::optional<ContinueAnimData> _continueAnimOverride;
    std::array<engine::Collider*, 256> _overlapScratch{};
};

template <class T>
std::vector<Piece*> PiecesManager::GetPiecesByBehaviors() const {
    std::vector<Piece*> found;
    for (const auto& ref : _pieces)
        if (Piece* piece = ref.Get())
            if (const PieceBehaviors* behaviors = piece->GetPieceBehaviors(); behaviors && behaviors->HasPieceBehavior<T>())
                found.push_back(piece);
    return found;
}

template <class T>
std::vector<T*> PiecesManager::GetPiecesBehaviors() const {
    std::vector<T*> found;
    for (const auto& ref : _pieces)
        if (Piece* piece = ref.Get())
            if (const PieceBehaviors* behaviors = piece->GetPieceBehaviors())
                if (T* behavior = behaviors->GetPieceBehavior<T>()) found.push_back(behavior);
    return found;
}

}  // namespace Tierfall
