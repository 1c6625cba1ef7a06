// Ties the booster buttons, the wallet, the shooter and the pool together: loads a booster into the shooter in
// place of its ball when a button is tapped, unloads it for nothing, charges exactly one when it is shot, lets
// merging go on and frees its ball when its work is done, and shows the row again.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ObjRef.h"
#include "game/base/Currency.h"
#include "game/board/PiecesManager.h"
#include "game/boosters/BoostersData.h"
#include "game/boosters/IBoosterUi.h"
#include "game/level/LevelsManager.h"
#include "game/data/BoostersConfigData.h"
#include "game/shooter/ShooterServices.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace Ostrel {
class MessengerSystem;
class PoolSystem;
}  // namespace Ostrel

namespace Tierfall {

class IBoosterUi;
class LevelsManager;
class ParticlesManager;
class Piece;
class PiecesManager;
class PlayerData;

class BoostersManager final : public IShooterBoosters {
public:
    using Callback = std::function<void()>;
    // Copies of each booster template made up front.
    static constexpr int POOL_SIZE_PER_BOOSTER = 3;

    BoostersManager();
    ~BoostersManager() override;

    // Scene wiring (before Init).
    void SetBoostersData(BoostersData data) { _boostersData = std::move(data); }
    void SetLevelsManager(LevelsManager* levelsManager);
    void SetPiecesManager(PiecesManager* piecesManager);
    void SetTiming(const AutoMergeTimingData& timing) { _timing = timing; }

    // Takes the player data, the particles and the bus from the services.
    void Awake() override;
    // Forgets the booster noted as at work once its ball has left the board by any road.
    void Update() override;
    // Keeps the row and the driver's "merging may go on" step, and has the row build its buttons.
    void Init(IBoosterUi* boosterUi, Callback allowMerges);
    void CreatePoolBoosters(Ostrel::PoolSystem* poolSystem, engine::Transform* poolParent);

    int GetBoosterAmountByType(int boosterId) const;
    bool HasEnoughBoosters(int boosterId, int quantity) const;
    void AddBoosters(int boosterId, int quantity);
    // Removes only when enough are owned; otherwise nothing changes. True when removed.
    bool ConsumeBoosters(int boosterId, int quantity);

    // A button's booster goes into the current shooter; cbFinished once it is ready to shoot.
    void CreateBooster(const BoosterData& boosterData, Callback cbFinished);
    // IShooterBoosters.
    Piece* CreateBooster(const BoosterData* boosterData, const glm::vec3& position,
                         const std::vector<engine::ObjRef<Piece>>& piecesInBoard, int shooterStartOrder,
                         int shooterEndOrder, Shooter& shooter) override;
    void ConsumeCurrentBooster() override;
    void ShowBoosters(bool active) override;

    // Unloads the booster in the shooter (the old ball comes back); costs nothing.
    void DestroyCurrentBooster(bool fromButton, Callback cbFinished);
    void OnBoosterFinished(Piece& piece);
    void ResetParticles();

    BoostersData& GetBoostersData() { return _boostersData; }
    const BoostersData& GetBoostersData() const { return _boostersData; }
    IBoosterUi* BoosterUi() const;
    CurrencyType LoadedBoosterId() const { return _boosterId; }
    bool HasBackgroundEffect() const { return static_cast<bool>(_boosterBgFx); }
    PlayerData* GetPlayerData() const { return _playerData; }
    // A booster chosen on the row that the board it was loaded on no longer holds (that board ended): the
    // manager forgets it and its background effect. True when there was one.
    bool ForgetLostBooster();
    // A shot booster is still at work on the current board.
    bool BoosterAtWork() const;
    // The player's level, which gates the buttons.
    int PlayerLevel() const;

private:
    Shooter* CurrentShooter() const;

    BoostersData _boostersData;
    engine::ObjRef<LevelsManager> _levelsManager;
    engine::ObjRef<PiecesManager> _piecesManager;
    engine::ObjRef<Piece> _shotBooster;  // the booster ball shot last, while it works
    engine::ObjRef<IBoosterUi> _boosterUi;
    engine::ObjRef<Ostrel::MessengerSystem> _messengerSystem;
    PlayerData* _playerData = nullptr;  // owned by the player-data system
    engine::ObjRef<ParticlesManager> _particlesManager;
    Callback _allowMerges;
    CurrencyType _boosterId = CurrencyType::Coins;
    engine::ObjRef<Ostrel::PoolSystem> _poolSystem;
    engine::ObjRef<engine::GameObject> _boosterBgFx;
    AutoMergeTimingData _timing;
};

}  // namespace Tierfall
