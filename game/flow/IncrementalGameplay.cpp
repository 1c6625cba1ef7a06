/*
 * Ties the boards, balls, shooter, merges, score and display of a running game together. Awake
 * fetches the shared systems; Init then sets up the pools, asks for three boards, and builds the
 * display and the score counter before the merge system that uses them. From then on UpdateInput
 * turns input into moves and shots, OnUpdate aims for autoplay, and FixedUpdate checks merges and
 * records the board. The merge system reports chains back, and a delayed routine then looks for a
 * level-up. Display buttons become state machine transitions.
 */
#include "game/flow/IncrementalGameplay.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/board/Piece.h"
#include "game/board/PiecesManager.h"
#include "game/board/merge/PiecesMergeSystem.h"
#include "game/data/GameSettings.h"
#include "game/data/PlayerData.h"
#include "game/feedback/ParticlesManager.h"
#include "game/flow/GameFlowState.h"
#include "game/flow/LevelStates.h"
#include "game/frame/Fsm.h"
#include "game/frame/GameSettingsSystem.h"
#include "game/frame/PlayerDataSystem.h"
#include "game/frame/PoolSystem.h"
#include "game/frame/ServiceLocator.h"
#include "game/hud/BoosterUi.h"
#include "game/hud/Hud.h"
#include "game/level/BoardPersistenceManager.h"
#include "game/level/Level.h"
#include "game/meta/DailyRewardManager.h"
#include "game/screens/SpinningWheelScreen.h"
#include "game/level/LevelsManager.h"
#include "game/presentation/VirtualCameraController.h"
#include "game/progression/ScoreCounter.h"
#include "game/shooter/GameplayInput.h"
#include "game/shooter/Shooter.h"
#include "game/ui/UiSystem.h"

namespace Tierfall {

IncrementalGameplay::IncrementalGameplay() = default;
IncrementalGameplay::~IncrementalGameplay() = default;

void IncrementalGameplay::SetAutoplay(bool automaticShooter, AutoAim autoAim) {
    _automaticShooter = automaticShooter;
    _autoAim = std::move(autoAim);
}

void IncrementalGameplay::Awake() {
    // The settings and player data stay null when the system is absent or holds another type; the
    // later methods test for that before using them.
    if (auto* system = Ostrel::ServiceLocator::GetSystem<Ostrel::GameSettingsSystem>())
        _gameSettings = dynamic_cast<GameSettings*>(system->Settings());
    if (auto* system = Ostrel::ServiceLocator::GetSystem<Ostrel::PlayerDataSystem>())
        _playerData = dynamic_cast<PlayerData*>(system->PlayerData());
    _poolSystem = Ostrel::ServiceLocator::GetSystem<Ostrel::PoolSystem>();
    _particlesManager = Ostrel::ServiceLocator::GetSystem<ParticlesManager>();
    if (!_gameSettings || !_playerData) engine::Debug::LogError("IncrementalGameplay: no settings or player data");

    engine::GameObject* host = engine::GameObject::Create("BoardPersistenceManager");
    host->GetTransform().SetParent(&GetTransform());
    _boardPersistenceManager = host->AddComponent<BoardPersistenceManager>();
    // The piece and level managers are passed on here, so they must be wired before Awake, not
    // merely before Init.
    _boardPersistenceManager->Init(_playerData, _piecesManager.Get(), _levelsManager.Get());
}

engine::Transform* IncrementalGameplay::PoolParent() {
    // Created on first request as a child of this object, then shared by the ball, booster and
    // particle pools.
    if (!_poolParent) {
        engine::GameObject* parent = engine::GameObject::Create("poolParent");
        parent->GetTransform().SetParent(&GetTransform());
        _poolParent = parent;
    }
    return &_poolParent->GetTransform();
}

void IncrementalGameplay::Init() {
    if (GameplayInput* input = _gameplayInput.Get(); input && _gameSettings)
        input->SetKeyboardSpeed(_gameSettings->GameData().ShooterData().keyboardSpeed);
    PiecesManager* pieces = _piecesManager.Get();
    if (pieces) pieces->InitPieceManager(_poolSystem.Get(), PoolParent());
    if (BoostersManager* boosters = _boostersManager.Get()) boosters->CreatePoolBoosters(_poolSystem.Get(), PoolParent());
    if (ParticlesManager* particles = _particlesManager.Get()) particles->CreatePoolParticles(_poolSystem.Get(), PoolParent());

    // Comes after the pools are set up, because creating the first board also restores the saved
    // balls.
    CreateFirstLevels();

    Hud* hud = UiPackage::UiSystem::StackUiScreen<Hud>();
    _hud = hud;
    if (hud) {
        hud->InitCamera(_virtualCameraController.Get());
        hud->InitActions([this] { OnSettings(); }, [this] { OnShop(); }, [this] { OnLevelUp(); },
                         [this] { OnNoAds(); }, [this] { OnSpinningWheel(); });
        hud->Hide(true);
    }

    if (_gameSettings && _playerData) {
        // Built before the merge system's Init below, which takes a raw pointer to it. Without a
        // display the counter gets null for both of its views; without settings or player data
        // there is no counter and the merge system receives null.
        _scoreCounter = std::make_unique<ScoreCounter>(
            _gameSettings->GameData().ProgressionDefinitionData(), _playerData->PlayerProgressionData(),
            hud ? static_cast<IProgressionCounterUi*>(hud->GetProgressionCounterUi()) : nullptr,
            hud ? static_cast<IScoreCounterUi*>(hud->GetScoreCounterUi()) : nullptr);
    }

    PlaceCameraTarget(false);

    if (PiecesMergeSystem* merge = _piecesMergerSystem.Get())
        merge->Init(pieces, _scoreCounter.get(), _cheeringSystem.Get(), [this] { OnStartChainReaction(); },
                    [this](int maxStep) { OnFinishChainReaction(maxStep); });
    // The callback handed to the boosters switches the merge checks in FixedUpdate back on.
    if (BoostersManager* boosters = _boostersManager.Get())
        boosters->Init(hud ? hud->GetBoosterUi() : nullptr, [this] { SetCanMergeState(true); });
    if (pieces) pieces->UpdateBallsDorunConversion();
}

void IncrementalGameplay::RefreshBoosters() {
    BoostersManager* boosters = _boostersManager.Get();
    Hud* hud = _hud.Get();
    BoosterUi* row = hud ? hud->GetBoosterUi() : nullptr;
    if (!boosters || !row) return;
    boosters->ForgetLostBooster();
    // Coins stands for "no booster loaded" here. While one is loaded the row is left alone, so the
    // buttons are not rebuilt in the middle of its use.
    if (boosters->LoadedBoosterId() != CurrencyType::Coins) return;
    // Read before Init rebuilds the row, so that a visible row can be shown again afterwards.
    const bool shown = row->Shown();
    boosters->Init(row, [this] { SetCanMergeState(true); });
    if (shown) row->Show();
}

void IncrementalGameplay::PlaceCameraTarget(bool reset) {
    // Without a level the target sits at the world origin. The same target object is moved on
    // later calls rather than created again.
    Level* level = GetCurrentLevel();
    const glm::vec3 at = level ? level->GetLevelPos() : glm::vec3(0.0f);
    if (!_cameraTarget) _cameraTarget = engine::GameObject::Create("CameraTarget");
    _cameraTarget->GetTransform().SetPosition(at);
    VirtualCameraController* camera = _virtualCameraController.Get();
    if (!camera) return;
    if (reset) camera->ResetCamera(_cameraTarget.Get());
    else camera->UpdateCamera(_cameraTarget.Get(), 0.0f);
}

void IncrementalGameplay::CreateFirstLevels() {
    // Only the first call reads the saved board level; the other two follow the running counter.
    // With a saved level of 5 this asks for levels 5, 6 and 7 and leaves the counter at 8.
    CreateNextLevel(true, false);
    CreateNextLevel(false, false);
    CreateNextLevel(false, false);
}

Level* IncrementalGameplay::CreateNextLevel(bool isFirstLevel, bool goToNextLevel) {
    LevelsManager* levels = _levelsManager.Get();
    if (!levels || !_gameSettings) return nullptr;
    if (isFirstLevel && _playerData)
        _nextLevelToLoad = std::max(1, static_cast<int>(_playerData->PlayerProgressionData().CurrentBoardLevel()));
    const LevelData levelData = _gameSettings->LevelsProgressiondata().GetLevelData(_nextLevelToLoad);
    Level* level = levels->GenerateLevel(_nextLevelToLoad, levelData, _boardPersistenceManager.Get(),
                                         _virtualCameraController.Get(), isFirstLevel, goToNextLevel);
    if (isFirstLevel && level) {
        // The persistence restores the saved balls (dropping values without a tier) in their idle look.
        if (BoardPersistenceManager* persistence = _boardPersistenceManager.Get())
            persistence->RestoreSavedPieces(level->GetLevelPos(), level->Target());
    }
    ++_nextLevelToLoad;
    return level;
}

void IncrementalGameplay::FixedUpdate() {
    // Merges are checked before the snapshot, so the snapshot is taken after whatever this step's
    // check has changed.
    if (_canMergePiecesState)
        if (PiecesMergeSystem* merge = _piecesMergerSystem.Get()) merge->CheckMerges();
    if (BoardPersistenceManager* persistence = _boardPersistenceManager.Get()) persistence->UpdateSnapshot();
}

void IncrementalGameplay::OnApplicationQuit() {
    if (BoardPersistenceManager* persistence = _boardPersistenceManager.Get()) persistence->ForceSave();
}

bool IncrementalGameplay::AutomaticShooter() const {
    // Autoplay's own flag counts in every build, unlike the settings switch below.
    if (_automaticShooter) return true;
#ifdef NDEBUG
    return false;  // the testers' switch shoots by itself in debug builds only
#else
    return _gameSettings && _gameSettings->GameDebugSettings().automaticShooter;
#endif
}

// Returns whether there was input, and in play also moves or fires the shooter. A shot takes two
// calls: the first moves the shooter to the release spot and sets the pending flag, the second
// fires. With the automatic shooter, calls therefore alternate: call 1 asks, call 2 fires, call 3
// asks again.
bool IncrementalGameplay::UpdateInput() {
    GameplayInput* input = _gameplayInput.Get();
    const bool automatic = AutomaticShooter();
    // The automatic shooter counts as the player's touch, so that it also leaves the tutorial.
    const bool hadInput = (input && input->UpdateInput()) || automatic;
    // Outside play the input is still read and reported, but nothing moves or fires.
    if (!_isInGameplayState) return hadInput;
    Level* level = GetCurrentLevel();
    Shooter* shooter = level ? level->GetShooter() : nullptr;
    if (_shotPending) {
        // The release read in this frame is left to the next input update, which replaces it.
        _shotPending = false;
        if (shooter) shooter->Shoot();
        return hadInput;
    }
    const bool shootRequested = input && input->ConsumeShoot();
    // The release's own spot counts: a mouse let go beside the ball drops it under the pointer.
    if (shootRequested) MoveShooter();
    // Returning here keeps the shooter still between the request and the shot; OnUpdate also holds
    // its aim while the flag is set.
    if (shootRequested || automatic) {
        _shotPending = true;
        return hadInput;
    }
    MoveShooter();
    return hadInput;
}

void IncrementalGameplay::MoveShooter() {
    Level* level = GetCurrentLevel();
    Shooter* shooter = level ? level->GetShooter() : nullptr;
    if (!shooter) return;
    GameplayInput* input = _gameplayInput.Get();
    if (!input) {
        shooter->Move(glm::vec3(0.0f));
        return;
    }
    const glm::vec2 drag = input->ConsumeMovement();
    const float keys = input->ConsumeKeyboardMovement();
    const std::optional<glm::vec2> pointer = input->ConsumePointer();
    VirtualCameraController* camera = _virtualCameraController.Get();
    float dx = keys;
    if (drag.x != 0.0f) {
        // A finger drags by a share of the screen, scaled by the swipe relation, wherever it touched down.
        const float width = camera ? camera->GetFrustumWidth(shooter->GetTransform().Position()) : 0.0f;
        const float relation = _gameSettings ? _gameSettings->GameData().ShooterData().swipeScreenRelation : 0.5f;
        dx += GameplayInput::DragToWorldX(drag.x, width, relation);
    }
    // The mouse puts the ball under the pointer, seen through the game camera on the ball's plane; the lane's
    // walls clamp it like any other move.
    const Piece* piece = shooter->PieceInShooter();
    const engine::Camera* view = camera ? camera->Camera() : nullptr;
    // The pointer needs a ball for the plane and the start position, and a camera for the
    // projection. If one is missing, or the projection gives no x, the keys and drag still count.
    if (pointer && piece && view) {
        const glm::vec3 at = piece->GetTransform().Position();
        if (std::optional<float> x = GameplayInput::ScreenToWorldX(*view, *pointer, at.z)) dx = *x - at.x;
    }
    shooter->Move(glm::vec3(dx, 0.0f, 0.0f));
}

void IncrementalGameplay::OnUpdate() {
    // Merge checks are off at first and are switched on by the first update; later updates leave
    // the flag as others set it.
    if (!_firstUpdate) {
        _firstUpdate = true;
        _canMergePiecesState = true;
    }
    // Autoplay slides the shooter towards its chosen x before the shot request of the next frame.
    if (_autoAim && _isInGameplayState && !_shotPending) {
        Level* level = GetCurrentLevel();
        Shooter* shooter = level ? level->GetShooter() : nullptr;
        if (shooter && shooter->PieceInShooter())
            if (std::optional<float> x = _autoAim())
                shooter->Move(glm::vec3(*x - shooter->PieceInShooter()->GetTransform().Position().x, 0.0f, 0.0f));
    }
}

void IncrementalGameplay::SetGameplayState(bool active) {
    _isInGameplayState = active;
    if (active) return;
    Level* level = GetCurrentLevel();
    // Leaving play resets the shooter's movement, so a motion under way is not carried into the
    // next state.
    if (Shooter* shooter = level ? level->GetShooter() : nullptr) shooter->ResetMovement();
}

void IncrementalGameplay::StartLevel() {
    // The flag is true for the first start after the scene begins or the progression restarts, and
    // false for the boards that follow. It is passed on before being cleared.
    if (Level* level = GetCurrentLevel()) level->StartLevel(_firstLevelStarted, _boardPersistenceManager.Get(), [] {});
    _firstLevelStarted = false;
    // A new board (or a restarted run) offers the boosters of the player's level.
    RefreshBoosters();
}

namespace {
// Gives null when there is no level, no shooter or no ball in it; the callers below pass that on
// unchanged.
Piece* ShooterPiece(Level* level) {
    Shooter* shooter = level ? level->GetShooter() : nullptr;
    return shooter ? shooter->PieceInShooter() : nullptr;
}
}  // namespace

void IncrementalGameplay::ContinueLevel() {
    Level* level = GetCurrentLevel();
    if (PiecesManager* pieces = _piecesManager.Get()) pieces->ContinueLevel(ShooterPiece(level), level);
    // This is the difference from ReviveLevel, which leaves the current score as it is.
    if (_scoreCounter) _scoreCounter->ResetCurrentScore();
}

void IncrementalGameplay::ReviveLevel() {
    Level* level = GetCurrentLevel();
    if (PiecesManager* pieces = _piecesManager.Get()) pieces->ReviveLevel(ShooterPiece(level), level);
}

// Takes the game back to its start without reloading the scene. Balls and levels are cleared
// first, then the saved data, and only then are boards built, because the first one takes its
// level number from the player data. Rebuilding before the reset would bring back the old level.
void IncrementalGameplay::RestartProgression() {
    if (PiecesManager* pieces = _piecesManager.Get()) pieces->RestartProgression();
    if (LevelsManager* levels = _levelsManager.Get()) levels->ResetLevels();
    // Resets and saves every player file, the skins file among them.
    if (_playerData) _playerData->ResetData();
    // Makes the next StartLevel count as a first start again.
    _firstLevelStarted = true;
    if (_scoreCounter) {
        _scoreCounter->ResetCurrentScore();
        _scoreCounter->ResetCurrentLevel();
    }
    if (PiecesManager* pieces = _piecesManager.Get()) pieces->UpdateBallsDorunConversion();
    CreateFirstLevels();
    // The camera is reset rather than updated, since the current board has been replaced.
    PlaceCameraTarget(true);
}

bool IncrementalGameplay::IsCurrentLevelFinished() const {
    Level* level = GetCurrentLevel();
    PiecesManager* pieces = _piecesManager.Get();
    // A level that is not running never counts as finished, even if a large enough ball is on the
    // board.
    if (!level || !pieces || !level->Running()) return false;
    // Reaching the target is enough: with a target of 64, a largest value of 64 finishes the level
    // and 32 does not.
    return pieces->MaxPieceValue() >= level->Target();
}

Level* IncrementalGameplay::GetCurrentLevel() const {
    LevelsManager* levels = _levelsManager.Get();
    return levels ? levels->GetCurrentLevel() : nullptr;
}

bool IncrementalGameplay::IsGameOver() const {
    PiecesManager* pieces = _piecesManager.Get();
    return pieces && pieces->IsGameOver();
}

void IncrementalGameplay::ShowTutorial(bool active, bool showDeadZone) {
    // No tutorial overlay in this build: the death-zone hint is the board's own.
    if (Level* level = GetCurrentLevel()) level->ShowTutorial(active && showDeadZone);
    if (Hud* hud = _hud.Get()) {
        // The shop and wheel buttons depend only on whether the wheel is offered, not on the
        // tutorial arguments.
        if (SpinningWheelOffered()) hud->ShowShopNSpinningWheel(true);
        else hud->DisableShopNSpinningWheel();
    }
}

void IncrementalGameplay::SetDailyRewardManager(DailyRewardManager* manager) { _dailyRewardManager = manager; }
void IncrementalGameplay::SetSpinningWheelManager(SpinningWheelManager* manager) { _spinningWheelManager = manager; }

DailyRewardManager* IncrementalGameplay::GetDailyRewardManager() const {
    // The field holds a plain component reference, but its setter accepts only this type, so a
    // static cast is enough.
    return static_cast<DailyRewardManager*>(_dailyRewardManager.Get());
}

SpinningWheelManager* IncrementalGameplay::GetSpinningWheelManager() const {
    return static_cast<SpinningWheelManager*>(_spinningWheelManager.Get());
}

bool IncrementalGameplay::SpinningWheelOffered() const {
    if (!_gameSettings || !_playerData) return false;
    const Tierfall::SpinningWheelData& wheel = _gameSettings->GameData().SpinningWheelData();
    // The activation level itself is included: with a value of 5 the wheel is offered at board
    // level 5 but not at 4.
    return wheel.enabled && _playerData->PlayerProgressionData().CurrentBoardLevel() >= wheel.activationLevel;
}

void IncrementalGameplay::FireGlobal(const char* transition) {
    if (Ostrel::Fsm* fsm = _fsm.Get()) fsm->Transition(transition);
}
void IncrementalGameplay::OnSettings() {
    Ostrel::Fsm* fsm = _fsm.Get();
    const auto* state = fsm ? dynamic_cast<const GameFlowState*>(fsm->CurrentState()) : nullptr;
    // A press during a state that answers AfterThisState or Never is dropped here, not kept for
    // later.
    if (state && state->AccessToSettings() == SettingsAccess::Now) FireGlobal(TRANSITION_SETTINGS);
}
void IncrementalGameplay::OnShop() {
    // Only from free play: not over a board change, a lost board or another menu.
    Ostrel::Fsm* fsm = _fsm.Get();
    // Tests the state's type instead of its settings access, so a state that would admit the
    // settings may still refuse the shop.
    if (fsm && dynamic_cast<const GameplayState*>(fsm->CurrentState())) FireGlobal(TRANSITION_SHOP);
}
void IncrementalGameplay::OnSpinningWheel() {
    // Over play only: not over a board change, a lost board or another menu.
    Ostrel::Fsm* fsm = _fsm.Get();
    const auto* state = fsm ? dynamic_cast<const GameFlowState*>(fsm->CurrentState()) : nullptr;
    if (state && state->AccessToSettings() == SettingsAccess::Now) FireGlobal(TRANSITION_SPINNINGWHEEL);
}
void IncrementalGameplay::OnLevelUp() { FireGlobal(TRANSITION_LEVELUP); }

void IncrementalGameplay::OnStartChainReaction() { _doingChainReaction = true; }

void IncrementalGameplay::OnFinishChainReaction(int maxStep) {
    _doingChainReaction = false;
    // Keeps the largest step seen so far; a shorter chain later does not lower it.
    _longestChain = std::max(_longestChain, maxStep);
    // A chain with at least one step waits 1.5 seconds before the level-up check, one without
    // steps 0.5 seconds.
    _afterChainRoutine = StartCoroutine(AfterChainReactionRoutine(maxStep > 0 ? 1.5f : 0.5f));
}

engine::Routine IncrementalGameplay::AfterChainReactionRoutine(float wait) {
    co_await engine::WaitForSeconds{wait};
    // The conditions are read after the wait, because play may have stopped or a new chain begun
    // meanwhile. If a chain ends at second 10 with two steps, the check comes at 11.5; should
    // another chain be running then, nothing happens, and that chain's own finish starts a new
    // wait.
    if (!_doingChainReaction && _isInGameplayState && _scoreCounter && _scoreCounter->HasToLevelUp()) {
        _scoreCounter->LevelUp();
        // Drops a shot that was asked for but not yet fired, so it does not go off after the
        // level-up.
        _shotPending = false;
        RefreshBoosters();
    }
    co_await engine::NextFrame{};
}

}  // namespace Tierfall
