/*
 * Carries a booster from the player's choice to the end of its work, with CurrencyType::Coins
 * standing for "none" both in _boosterId and in the wallet's in-flight note. CreateBooster with an
 * entry records the choice and hands it to the shooter; the other overload makes the ball from the
 * pool, which CreatePoolBoosters must have supplied before. ConsumeCurrentBooster debits the
 * wallet and turns the choice into an in-flight note. OnBoosterFinished clears that note, or
 * Update does if the ball vanishes first. DestroyCurrentBooster drops a choice without touching
 * the wallet.
 */
#include "game/boosters/BoostersManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "game/base/Layers.h"
#include "game/board/BoardConfig.h"
#include "game/board/Piece.h"
#include "game/board/PieceBehaviors.h"
#include "game/board/PiecePhysics.h"
#include "game/board/PiecesManager.h"
#include "game/board/render/PieceRenderer.h"
#include "game/boosters/Booster.h"
#include "game/boosters/BoosterAutoMergeBehavior.h"
#include "game/boosters/IBoosterUi.h"
#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "game/feedback/ParticlesManager.h"
#include "game/frame/MessengerSystem.h"
#include "game/frame/PoolSystem.h"
#include "game/frame/ServiceLocator.h"
#include "game/level/Level.h"
#include "game/level/LevelsManager.h"
#include "game/shooter/Shooter.h"

namespace Tierfall {

namespace {
// The buttons' integer id is the numeric value of a CurrencyType; the cast does no range check, so
// callers must pass ids that came from that enum.
Currency BoosterCurrency(int boosterId, int quantity) {
    Currency currency;
    currency.CurrencyType = static_cast<CurrencyType>(boosterId);
    currency.Value = quantity;
    return currency;
}
}  // namespace

BoostersManager::BoostersManager() = default;
BoostersManager::~BoostersManager() = default;

void BoostersManager::SetLevelsManager(LevelsManager* levelsManager) { _levelsManager = levelsManager; }
void BoostersManager::SetPiecesManager(PiecesManager* piecesManager) { _piecesManager = piecesManager; }
IBoosterUi* BoostersManager::BoosterUi() const { return _boosterUi.Get(); }

void BoostersManager::Awake() {
    _playerData = CurrentPlayerData();
    _particlesManager = Ostrel::ServiceLocator::GetSystem<ParticlesManager>();
    _messengerSystem = Ostrel::ServiceLocator::GetSystem<Ostrel::MessengerSystem>();
}

void BoostersManager::Update() {
    if (!_playerData || _playerData->CurrenciesData().BoosterInFlight() == CurrencyType::Coins) return;
    // A null ball counts as gone too, so a note made while the shooter had no last piece is
    // cleared at the next Update.
    const Piece* ball = _shotBooster.Get();
    // Sent back to its pool (a lost board, a restart) without finishing: nothing is owed any more.
    if (!ball || !ball->GetGameObject().ActiveInHierarchy() || ball->IsDisappear()) {
        _shotBooster = nullptr;
        _playerData->CurrenciesData().SetBoosterInFlight(CurrencyType::Coins);
    }
}

void BoostersManager::Init(IBoosterUi* boosterUi, Callback allowMerges) {
    _boosterUi = boosterUi;
    _allowMerges = std::move(allowMerges);
    // Awake may not have obtained the player data, so it is asked for again before the row
    // receives the pointer.
    if (!_playerData) _playerData = CurrentPlayerData();
    if (boosterUi) boosterUi->CreateBoosters(this, _playerData, _messengerSystem.Get());
}

void BoostersManager::CreatePoolBoosters(Ostrel::PoolSystem* poolSystem, engine::Transform* poolParent) {
    _poolSystem = poolSystem;
    if (!poolSystem) {
        engine::Debug::LogError("BoostersManager: no PoolSystem; no booster can be made");
        return;
    }
    // Only templates set by now are warmed: four of them, for example, give 4 x 3 = 12 copies
    // under poolParent.
    for (Booster* booster : _boostersData.AllBoosters())
        poolSystem->WarmPool(&booster->GetGameObject(), POOL_SIZE_PER_BOOSTER, poolParent);
}

bool BoostersManager::ForgetLostBooster() {
    if (_boosterId == CurrencyType::Coins) return false;
    const Shooter* shooter = CurrentShooter();
    const Piece* loaded = shooter ? shooter->PieceInShooter() : nullptr;
    // A booster that is still being swapped in or already sits in the shooter is not lost. With no
    // shooter at all the choice does count as lost, because no board is left to hold it.
    if (shooter && (shooter->BoosterAnim() || (loaded && loaded->IsBooster()))) return false;
    _boosterId = CurrencyType::Coins;
    ResetParticles();
    return true;
}

bool BoostersManager::BoosterAtWork() const {
    const Shooter* shooter = CurrentShooter();
    return shooter && shooter->BoosterActive();
}

int BoostersManager::PlayerLevel() const {
    return _playerData ? _playerData->PlayerProgressionData().CurrentLevel() : 1;
}

int BoostersManager::GetBoosterAmountByType(int boosterId) const {
    return _playerData ? _playerData->CurrenciesData().GetResources(static_cast<CurrencyType>(boosterId)) : 0;
}

bool BoostersManager::HasEnoughBoosters(int boosterId, int quantity) const {
    return _playerData && _playerData->CurrenciesData().HasEnoughResources(BoosterCurrency(boosterId, quantity));
}

void BoostersManager::AddBoosters(int boosterId, int quantity) {
    if (_playerData) _playerData->CurrenciesData().AddResources(BoosterCurrency(boosterId, quantity));
}

// HasEnoughBoosters is false without player data, which is what makes the unchecked use of
// _playerData below valid.
bool BoostersManager::ConsumeBoosters(int boosterId, int quantity) {
    if (!HasEnoughBoosters(boosterId, quantity)) return false;
    return _playerData->CurrenciesData().RemoveResources(BoosterCurrency(boosterId, quantity));
}

// Looked up afresh on each call instead of being kept, because the current level can change; a
// missing manager, level or shooter gives null, which callers must handle.
Shooter* BoostersManager::CurrentShooter() const {
    const LevelsManager* levels = _levelsManager.Get();
    Level* level = levels ? levels->GetCurrentLevel() : nullptr;
    return level ? level->GetShooter() : nullptr;
}

void BoostersManager::CreateBooster(const BoosterData& boosterData, Callback cbFinished) {
    Shooter* shooter = CurrentShooter();
    if (!shooter) {
        engine::Debug::LogError("BoostersManager: no shooter to load a booster into");
        return;
    }
    // Recorded before the shooter is called, so anything that runs inside that call already sees
    // the new choice through LoadedBoosterId.
    _boosterId = boosterData.BoosterId();
    shooter->ReplacePieceWithBooster(&boosterData, std::move(cbFinished));
    // One background effect serves the whole choice: when another booster replaces the loaded one,
    // the running effect is kept, and ResetParticles is what ends it.
    if (_boosterBgFx) return;
    const LevelsManager* levels = _levelsManager.Get();
    const Level* level = levels ? levels->GetCurrentLevel() : nullptr;
    if (ParticlesManager* particles = _particlesManager.Get())
        _boosterBgFx = particles->SpawnParticle(ParticlesManager::EParticleType::BOOSTER_BACKGROUND,
                                                level ? level->GetLevelPos() : glm::vec3(0.0f), 0.0f);
}

Piece* BoostersManager::CreateBooster(const BoosterData* boosterData, const glm::vec3& position,
                                      const std::vector<engine::ObjRef<Piece>>& piecesInBoard, int shooterStartOrder,
                                      int shooterEndOrder, Shooter& shooter) {
    Booster* booster = boosterData ? boosterData->Template() : nullptr;
    Ostrel::PoolSystem* pools = _poolSystem.Get();
    if (!booster || !pools) {
        engine::Debug::LogError("BoostersManager: no booster template or pool; no booster ball is made");
        return nullptr;
    }
    // The template's object is the key of the pool as well as the model of the copy, so it has to
    // be the same object that CreatePoolBoosters warmed.
    engine::GameObject* object = pools->Spawn(&booster->GetGameObject());
    Booster* made = object ? object->GetComponent<Booster>() : nullptr;
    Piece* piece = made ? made->GetPiece() : nullptr;
    if (!piece) {
        engine::Debug::LogError("BoostersManager: the pooled booster has no ball");
        // The spawned object goes back to the pool, since the caller gets null and would have no
        // means of returning it.
        if (object) pools->Release(object);
        return nullptr;
    }
    object->SetLayer(Layers::PIECE_INT);
    if (PiecePhysics* physics = piece->GetPiecePhysics()) {
        const GameData* gameData = CurrentGameData();
        const PhysicsGameData defaults;
        const PhysicsGameData& data = gameData ? gameData->PhysicsData() : defaults;
        physics->SetDrag(data.airDrag, data.airAngularDrag);
    }
    // The scale comes from the template where possible, so a size left on a reused copy does not
    // carry over into this shot.
    piece->SetPieceScale(booster->GetPiece() ? booster->GetPiece()->PieceScale() : piece->PieceScale());
    piece->Init(PieceValue(-1, -1), pools, -1);
    // After Init, which starts the ball's behaviours afresh.
    if (const PieceBehaviors* behaviors = piece->GetPieceBehaviors())
        if (auto* autoMerge = behaviors->GetPieceBehavior<BoosterAutoMergeBehavior>()) {
            autoMerge->SetTiming(_timing);
            autoMerge->SetPiecesInBoard(piecesInBoard, shooterStartOrder, shooterEndOrder,
                                        [self = engine::ObjRef<BoostersManager>(this)](Piece& done) {
                                            // The callback holds an ObjRef rather than a bare
                                            // this, so a ball that finishes after the manager is
                                            // gone finds null and does nothing.
                                            if (BoostersManager* manager = self.Get()) manager->OnBoosterFinished(done);
                                        });
        }
    const PieceRenderer* renderer = piece->GetPieceRenderer();
    // The renderer's particle colour is preferred; the Booster component's own colour is the
    // fallback for a ball without a renderer.
    piece->InitLogicColor(renderer ? renderer->GetParticlesColor() : made->ParticleColor(), glm::vec4(0, 0, 0, 1));
    object->GetTransform().SetPosition(position);
    made->SetShooter(&shooter);
    return piece;
}

// Settles the chosen booster when it is shot and does nothing to the wallet when none is chosen.
// With 3 owned, the in-flight note is set, one is debited and the row is told 2. With 0 owned
// there is neither note nor debit, but the row still hears 0 and the choice is still cleared, so a
// second call cannot charge again.
void BoostersManager::ConsumeCurrentBooster() {
    if (_boosterId != CurrencyType::Coins) {
        const int id = static_cast<int>(_boosterId);
        if (_playerData && HasEnoughBoosters(id, 1)) {
            // Noted with the same write as the debit: a run killed before the booster's work is done gives it back.
            _playerData->CurrenciesData().SetBoosterInFlight(_boosterId);
            if (ConsumeBoosters(id, 1)) {
                Shooter* shooter = CurrentShooter();
                _shotBooster = shooter ? shooter->LastPiece() : nullptr;
            } else {
                // The debit did not go through, so the note is withdrawn; left in place it would
                // stand for a booster that was never paid for.
                _playerData->CurrenciesData().SetBoosterInFlight(CurrencyType::Coins);
            }
        }
        // Comes after the debit so that the amount read here is the one that remains.
        if (IBoosterUi* ui = _boosterUi.Get()) ui->ConsumeBooster(id, GetBoosterAmountByType(id));
        ResetParticles();
    }
    _boosterId = CurrencyType::Coins;
}

void BoostersManager::ShowBoosters(bool active) {
    IBoosterUi* ui = _boosterUi.Get();
    if (!ui) return;
    if (active) ui->Show();
    else ui->Hide();
}

// Merging is let go on only when the player unloaded the booster by its button; other callers keep
// control of that step themselves. The in-flight note is left alone, as it belongs to a booster
// already shot.
void BoostersManager::DestroyCurrentBooster(bool fromButton, Callback cbFinished) {
    if (fromButton && _allowMerges) _allowMerges();
    if (Shooter* shooter = CurrentShooter()) shooter->DestroyCurrentBooster(std::move(cbFinished));
    _boosterId = CurrencyType::Coins;
    ResetParticles();
}

// The in-flight note and _shotBooster are cleared before the ball is destroyed, so Update no
// longer watches a ball that is on its way out. The pieces manager does the destroying when there
// is one; otherwise the ball destroys itself with the same arguments.
void BoostersManager::OnBoosterFinished(Piece& piece) {
    if (_allowMerges) _allowMerges();
    if (_playerData) _playerData->CurrenciesData().SetBoosterInFlight(CurrencyType::Coins);
    _shotBooster = nullptr;
    if (PiecesManager* pieces = _piecesManager.Get()) pieces->DestroyPiece(&piece, false, false, 0.0f);
    else piece.DestroyPiece(false, false, 0.0f);
}

// The reference is dropped first, so HasBackgroundEffect is false at once and the next
// CreateBooster spawns a new effect whatever stage the old one's removal has reached. Calling it
// with no effect running is harmless.
void BoostersManager::ResetParticles() {
    engine::GameObject* fx = _boosterBgFx.Get();
    _boosterBgFx = nullptr;
    if (!fx) return;
    if (auto* system = fx->GetComponentInChildren<engine::ParticleSystem>()) system->Stop();
    if (ParticlesManager* particles = _particlesManager.Get()) particles->RemoveParticle(fx, 2.0f);
}

}  // namespace Tierfall
