/*
 * Runs the cycle of loading, moving and launching one ball. Loads are coroutines: the ball is
 * created, becomes _currentPiece, and only after a delay sets _canShoot, which a launch requires.
 * Launching clears both and starts the next load, so the shot ball is no longer moved from here.
 * Booster loads use the same _loadRoutine handle but hold _boosterAnim, which blocks movement and
 * ordinary loads. Init must come before a load from the bag, since the bag and the pieces manager
 * arrive there.
 */
#include "game/shooter/Shooter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/board/BoardConfig.h"
#include "game/board/DeathZone.h"
#include "game/board/Piece.h"
#include "game/board/PiecePhysics.h"
#include "game/board/PiecesManager.h"
#include "game/board/render/PieceRenderer.h"
#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "game/frame/MessengerSystem.h"
#include "game/frame/PlayerDataSystem.h"
#include "game/frame/ServiceLocator.h"
#include "game/shooter/AimingLine.h"
#include "game/shooter/ShooterServices.h"

namespace Tierfall {

namespace {

// Switches the renderer's object rather than the ball's own, so a loaded ball can exist and be
// positioned while it is still invisible.
void ShowRenderer(Piece& piece, bool visible) {
    if (PieceRenderer* renderer = piece.GetPieceRenderer()) renderer->GetGameObject().SetActive(visible);
}

}  // namespace

void Shooter::SetAimingLine(AimingLine* aimingLine) { _aimingLine = aimingLine; }

void Shooter::SetDeathZone(DeathZone* deathZone) {
    _deathZone = deathZone;
    if (!deathZone) return;
    // The death zone may outlive this shooter: the callback checks that the shooter still exists.
    deathZone->OnPieceDeathZone = [self = engine::ObjRef<Shooter>(this)](Piece& piece) {
        if (Shooter* shooter = self.Get()) shooter->OnPieceDeathZone(piece);
    };
}

void Shooter::Awake() {
    _gameData = CurrentGameData();
    _playerData = CurrentPlayerData();
    _startPosition = GetTransform().Position();
    // Repeats the registration for a death zone that was assigned before Awake; the callback is
    // simply replaced by an equal one.
    if (DeathZone* deathZone = _deathZone.Get()) SetDeathZone(deathZone);
}

void Shooter::OnDestroy() {
    if (DeathZone* deathZone = _deathZone.Get()) deathZone->OnPieceDeathZone = nullptr;
}

void Shooter::Init(ShooterData shooterData, PiecesManager* piecesManager, IShooterBoosters* boostersManager,
                   IShooterBoardPersistence* boardPersistenceManager) {
    _shooterData = std::move(shooterData);
    _piecesManager = piecesManager;
    _boostersManager = boostersManager;
    _boardPersistenceManager = boardPersistenceManager;
    _canShoot = false;
    // A new bag: what was drawn from the old one is not this board's.
    _nextPieceValue.reset();
}

Piece* Shooter::PieceInShooter() const {
    Piece* piece = _currentPiece.Get();
    // A ball that someone else sent back to its pool is no longer this shooter's to move or launch.
    return piece && !piece->IsDisappear() ? piece : nullptr;
}

// Does not ask for _canShoot, so a ball that is loaded but still hidden can already be slid;
// launching has the stricter test.
bool Shooter::CanMove() const {
    if (_boosterAnim || !PieceInShooter()) return false;
    const PiecesManager* manager = _piecesManager.Get();
    return manager && manager->CanShoot();
}

void Shooter::LoadPiece(float delay) {
    if (!_shooterData) {
        engine::Debug::LogError("Shooter: LoadPiece before Init; nothing is loaded");
        return;
    }
    // The bag is drawn one ahead, so that the display can show what comes after the ball being loaded.
    const PieceValue value = _nextPieceValue ? *_nextPieceValue : _shooterData->GetRandomShooterPieceData();
    // If the first two draws are A and B, the first load takes A and keeps B; the next load takes
    // B and draws C.
    _nextPieceValue = _shooterData->GetRandomShooterPieceData();
    LoadPiece(delay, value);
}

void Shooter::LoadPiece(float delay, const PieceValue& pieceValue) { StartLoad(delay, pieceValue); }

void Shooter::StartLoad(float delay, const PieceValue& pieceValue) {
    _loadRoutine = StartCoroutine(LoadPieceRoutine(delay, pieceValue));
}

void Shooter::StopLoadRoutine() {
    _loadRoutine.Stop();
    _loadRoutine = {};
    _boosterAnim = false;
}

void Shooter::Move(const glm::vec3& dir) {
    _movementDir = dir;
    PerformMove();
}

// Uses only the x part of the direction and clears it once applied, so one Move call shifts the
// ball once.
void Shooter::PerformMove() {
    if (!CanMove()) return;
    Piece* piece = PieceInShooter();
    piece->MoveTo(piece->GetTransform().Position() + glm::vec3(_movementDir.x, 0.0f, 0.0f));
    _movementDir = glm::vec3(0.0f);
}

void Shooter::ResetMovement() {
    _movementDir = glm::vec3(0.0f);
    GetTransform().SetPosition(_startPosition);
    Piece* piece = PieceInShooter();
    if (!piece) return;
    piece->GetTransform().SetPosition(_startPosition);
    // Setting the transform does not cancel the ball's velocity, so it is reset separately.
    if (PiecePhysics* physics = piece->GetPiecePhysics()) physics->ResetVelocity();
}

void Shooter::Shoot() {
    if (PerformShoot()) LoadPiece(_spawnDelay);
}

// Launches the ball and returns true only if a shot took place, which is what lets Shoot request
// the next load.
bool Shooter::PerformShoot() {
    if (!CanMove() || !_canShoot) return false;
    Piece* piece = PieceInShooter();
    // Recorded before the launch, so that OnPieceDeathZone can recognise this ball as the one in
    // flight.
    _lastPiece = piece;
    const ShooterPieceData defaults;
    piece->Shoot((_gameData ? _gameData->ShooterData() : defaults).StartSpeed());
    if (piece->IsBooster()) {
        if (IShooterBoosters* boosters = _boostersManager.Get()) boosters->ConsumeCurrentBooster();
        // Keeps the next ordinary load waiting until SetBoosterActive(false) is called.
        SetBoosterActive(true);
    }
    _canShoot = false;
    // From here PieceInShooter returns null, so LateUpdate stops following the ball; the local
    // pointer still serves SendShot below.
    _currentPiece = nullptr;
    HideAimingLine();
    // Tries again in case no player data was available in Awake.
    if (!_playerData) _playerData = CurrentPlayerData();
    if (_playerData) _playerData->PlayerProgressionData().UpdateBallsShoot();
    SendShot(*piece);
    return true;
}

void Shooter::ChangePieceInShooter(int shooterTierPiece) {
    if (!_shooterData) {
        engine::Debug::LogError("Shooter: ChangePieceInShooter before Init; nothing is loaded");
        return;
    }
    DestroyPieceInShooter();
    // A tier of 1 adds 0 and loads the bag's first value itself; a tier of 3 adds 2.
    StartLoad(0.0f, _shooterData->GetShooterPieceData(0) + (shooterTierPiece - 1));
}

// Stops the load first, so that it cannot resume and make the shooter ready again. A ball that is
// still hidden is destroyed too, because the load stores it in _currentPiece before its delay.
void Shooter::DestroyPieceInShooter() {
    StopLoadRoutine();
    Piece* piece = PieceInShooter();
    _currentPiece = nullptr;
    _canShoot = false;
    if (!piece) return;
    if (PiecesManager* manager = _piecesManager.Get()) manager->DestroyShooterPiece(piece, 0.0f);
    HideAimingLine();
}

void Shooter::HideAimingLine() {
    if (AimingLine* line = _aimingLine.Get()) line->Hide();
}

void Shooter::UpdatAimingLineColor() {
    Piece* piece = PieceInShooter();
    AimingLine* line = _aimingLine.Get();
    if (!piece || !line) return;
    if (const PieceRenderer* renderer = piece->GetPieceRenderer()) line->Show(renderer->GetParticlesLogicColor());
}

// Ends the game unless the ball is the last one shot and still moving, is going to a new level
// state, or is disappearing. The last shot ball therefore counts once it is idle, while an older
// ball counts even when it moves.
void Shooter::OnPieceDeathZone(Piece& piece) {
    const bool launchedAndMoving = &piece == _lastPiece.Get() && !piece.IsIdle();
    if (launchedAndMoving || piece.GoToNewLevelState() || piece.IsDisappear()) return;
    if (PiecesManager* manager = _piecesManager.Get()) manager->GameOver();
}

void Shooter::ReplacePieceWithBooster(const BoosterData* boosterData, Callback cbFinished) {
    // A normal load still running would hand its ball in after the booster's.
    _loadRoutine.Stop();
    if (Piece* piece = PieceInShooter()) {
        _currentPiece = nullptr;
        if (PiecesManager* manager = _piecesManager.Get()) manager->DestroyShooterPiece(piece, 0.0f);
        HideAimingLine();
    }
    _canShoot = false;
    _loadRoutine = StartCoroutine(LoadBoosterRoutine(boosterData, _spawnBoosterDelay, std::move(cbFinished)));
}

void Shooter::DestroyCurrentBooster(Callback cbFinished) {
    DestroyPieceInShooter();
    if (_pieceValueInShooter) StartLoad(_spawnDelay, *_pieceValueInShooter);
    else LoadPiece(_spawnDelay);
    StartCoroutine(CallbackAfter(_spawnBoosterDelay, std::move(cbFinished)));
}

// Takes the callback by value, so the coroutine owns it across the wait. Its handle is not kept,
// so StopLoadRoutine does not cancel it.
engine::Routine Shooter::CallbackAfter(float delay, Callback cb) {
    co_await engine::WaitForSeconds{delay};
    if (cb) cb();
}

void Shooter::DestroyPiecesLowerThanTier(int nextStartTier) {
    if (PiecesManager* manager = _piecesManager.Get()) manager->DestroyPiecesLowerThanTier(nextStartTier);
}

// Adopts a ball made elsewhere; if it carries no value, the previously remembered one stays.
void Shooter::UpdatePieceInShooter(Piece& piece) {
    _currentPiece = &piece;
    if (const PieceValue* value = piece.PieceValue()) _pieceValueInShooter = *value;
}

void Shooter::SetBoosterActive(bool active) {
    _boosterActive = active;
    if (IShooterBoosters* boosters = _boostersManager.Get()) boosters->ShowBoosters(!active);
}

// The ball leads and the shooter follows, so the position is copied before the aiming line is
// refreshed.
void Shooter::LateUpdate() {
    Piece* piece = PieceInShooter();
    if (!piece) return;
    GetTransform().SetPosition(piece->GetTransform().Position());
    if (AimingLine* line = _aimingLine.Get()) line->UpdateAimingLine();
}

// Creates the ball hidden, waits, then shows it and allows the shot. The value is a by-value
// parameter because the coroutine outlives the caller's reference. Conditions are tested again
// after waits, since the board, the ball or the booster state may have changed meanwhile.
engine::Routine Shooter::LoadPieceRoutine(float delay, PieceValue pieceValue) {
    co_await engine::WaitForSeconds{kLoadWait};
    auto canShoot = [this] {
        const PiecesManager* manager = _piecesManager.Get();
        return manager && manager->CanShoot();
    };
    if (_boosterAnim || !canShoot()) co_return;
    GetTransform().SetPosition(_startPosition);

    PieceValue value = pieceValue;
    glm::vec3 position = GetTransform().Position();
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    int32_t id = -1;
    if (_firstLoad) {
        // Cleared only after the checks above, so a first load that gives up early leaves the
        // saved ball for the next attempt.
        _firstLoad = false;
        const IShooterBoardPersistence* persistence = _boardPersistenceManager.Get();
        if (std::optional<BoardPieceData> saved = persistence ? persistence->BallInShooter() : std::nullopt;
            saved && saved->PieceValue.GetTierGlobal() != -1) {
            // The saved ball overrides the requested value and keeps its own id, position and
            // rotation; a saved global tier of -1 is ignored.
            value = saved->PieceValue;
            id = saved->Id;
            position = saved->Position;
            rotation = saved->Rotation;
        }
    } else {
        // The next ball waits until a shot booster has finished its work.
        while (_boosterActive) co_await engine::NextFrame{};
        if (!canShoot()) co_return;
    }

    // The manager is known to exist here: canShoot has just confirmed it, with no suspension in
    // between.
    Piece* piece = _piecesManager->CreatePlayablePiece(value, position, rotation, id);
    if (!piece) {
        engine::Debug::LogError("Shooter: the pieces manager made no ball for " + value.PieceValueString());
        co_return;
    }
    // A raw pointer could dangle across the wait, so the reference is resolved again afterwards.
    engine::ObjRef<Piece> loaded(piece);
    _currentPiece = piece;
    _pieceValueInShooter = value;
    ShowRenderer(*piece, false);
    piece->InShooter();
    co_await engine::WaitForSeconds{delay};

    piece = loaded.Get();
    // Gives up if the ball was destroyed, sent back to its pool or replaced during the delay.
    if (!piece || piece != PieceInShooter()) co_return;
    ShowRenderer(*piece, true);
    if (PieceRenderer* renderer = piece->GetPieceRenderer()) renderer->InShooter();
    _canShoot = true;
    SendLoaded(*piece);
    co_await engine::NextFrame{};
    // Looks the ball up again, so nothing is shown if it was shot during that one frame.
    UpdatAimingLineColor();
}

// Holds _boosterAnim from the start until the delay has passed, so the booster ball cannot be
// moved or launched before then.
engine::Routine Shooter::LoadBoosterRoutine(const BoosterData* boosterData, float delay, Callback cbFinished) {
    _boosterAnim = true;
    GetTransform().SetPosition(_startPosition);
    // Both raw pointers are used only before the first wait, so they need no second lookup.
    IShooterBoosters* boosters = _boostersManager.Get();
    PiecesManager* manager = _piecesManager.Get();
    Piece* piece = boosters && manager
                       ? boosters->CreateBooster(boosterData, GetTransform().Position(), manager->GetPieces(),
                                                 manager->StartOrder(), manager->EndOOrder(), *this)
                       : nullptr;
    if (!piece) {
        engine::Debug::LogError("Shooter: no booster ball could be made; the shooter stays empty");
        _boosterAnim = false;
        co_return;
    }
    engine::ObjRef<Piece> loaded(piece);
    _currentPiece = piece;
    manager->AddPiece(piece);
    piece->InShooter();
    _canShoot = false;
    co_await engine::WaitForSeconds{delay};

    piece = loaded.Get();
    if (AimingLine* line = _aimingLine.Get(); line && piece)
        if (const PieceRenderer* renderer = piece->GetPieceRenderer())
            line->Show(renderer->GetAimingLineGradientColor());
    // The flags change before the callback, so the callback already sees the booster animation as
    // finished.
    _boosterAnim = false;
    _canShoot = true;
    if (cbFinished) cbFinished();
}

// A ball without a value, or an empty preview, is reported as PieceValue(-1, -1).
void Shooter::SendLoaded(const Piece& piece) const {
    if (auto* bus = Ostrel::ServiceLocator::GetSystem<Ostrel::MessengerSystem>())
        bus->Send(Ostrel::ShooterPieceLoaded{piece.PieceValue() ? *piece.PieceValue() : PieceValue(-1, -1),
                                             piece.IsBooster(), _nextPieceValue.value_or(PieceValue(-1, -1))});
}

void Shooter::SendShot(const Piece& piece) const {
    if (auto* bus = Ostrel::ServiceLocator::GetSystem<Ostrel::MessengerSystem>())
        bus->Send(Ostrel::ShooterPieceShot{piece.PieceValue() ? *piece.PieceValue() : PieceValue(-1, -1),
                                           piece.IsBooster(), piece.GetTransform().Position()});
}

}  // namespace Tierfall
