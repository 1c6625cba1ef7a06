// Owns one running game: builds the pools and the first boards, wires the heads-up display, the score counter,
// the merge system and the boosters, and offers the flow states the operations they drive (start, continue,
// revive and restart a board, build the next board, read input and move or fire the shooter, show the
// tutorial). Every physics step it checks for merges and records the board for saving.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/ObjRef.h"
#include "engine/core/Routine.h"
#include "game/board/PiecesManager.h"
#include "game/board/merge/PiecesMergeSystem.h"
#include "game/boosters/BoostersManager.h"
#include "game/feedback/ParticlesManager.h"
#include "game/frame/Fsm.h"
#include "game/frame/PoolSystem.h"
#include "game/hud/Hud.h"
#include "game/level/BoardPersistenceManager.h"
#include "game/level/LevelsManager.h"
#include "game/presentation/VirtualCameraController.h"
#include "game/shooter/CheeringSystem.h"
#include "game/shooter/GameplayInput.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace Ostrel {
class Fsm;
class PoolSystem;
}  // namespace Ostrel

namespace Tierfall {

class BoardPersistenceManager;
class GameSettings;
class GameplayInput;
class Hud;
class Level;
class LevelsManager;
class ParticlesManager;
class PiecesManager;
class PiecesMergeSystem;
class PlayerData;
class ScoreCounter;
class VirtualCameraController;
class DailyRewardManager;
class SpinningWheelManager;

class IncrementalGameplay : public IGameplayStateSource {
public:
    static constexpr const char* TRANSITION_SETTINGS = "settings";
    static constexpr const char* TRANSITION_SHOP = "shop";
    static constexpr const char* TRANSITION_LEVELUP = "levelup";
    static constexpr const char* TRANSITION_SPINNINGWHEEL = "spinningwheel";
    static constexpr const char* TRANSITION_NOADS = "noads";  // declared for a no-ads button; never fired

    // Picks where the shooter should go while the game plays itself: a world x, or nothing to stay.
    using AutoAim = std::function<std::optional<float>()>;

    IncrementalGameplay();
    ~IncrementalGameplay() override;

    // Scene wiring (before Init).
    void SetGameplayInput(GameplayInput* input) { _gameplayInput = input; }
    void SetLevelsManager(LevelsManager* levelsManager) { _levelsManager = levelsManager; }
    void SetPiecesManager(PiecesManager* piecesManager) { _piecesManager = piecesManager; }
    void SetPiecesMergeSystem(PiecesMergeSystem* mergeSystem) { _piecesMergerSystem = mergeSystem; }
    void SetCheeringSystem(CheeringSystem* cheering) { _cheeringSystem = cheering; }
    void SetCameraController(VirtualCameraController* controller) { _virtualCameraController = controller; }
    void SetFsm(Ostrel::Fsm* fsm) { _fsm = fsm; }
    void SetBoostersManager(BoostersManager* boostersManager) { _boostersManager = boostersManager; }
    Ostrel::Fsm* GetFsm() const { return _fsm.Get(); }
    void SetDailyRewardManager(DailyRewardManager* manager);
    void SetSpinningWheelManager(SpinningWheelManager* manager);
    // A shot is asked for every frame (the debug option automaticShooter), aiming where autoAim says.
    void SetAutoplay(bool automaticShooter, AutoAim autoAim);

    // Fetches the settings, the player data, the pools and the particles; creates the board persistence.
    void Awake() override;
    void FixedUpdate() override;
    void OnApplicationQuit() override;

    void Init();
    bool UpdateInput();
    // Autoplay's shooter, or the testers' automatic shooter in a debug build: a shot every input update.
    bool AutomaticShooter() const;
    void OnUpdate();
    void SetCanMergeState(bool canMerge) { _canMergePiecesState = canMerge; }
    void SetGameplayState(bool active);

    void StartLevel();
    void ContinueLevel();
    void ReviveLevel();
    void RestartProgression();
    Level* CreateNextLevel(bool isFirstLevel, bool goToNextLevel);
    bool IsCurrentLevelFinished() const;
    Level* GetCurrentLevel() const;
    void ShowTutorial(bool active, bool showDeadZone);

    // The heads-up display's actions: each fires the machine's global transition of the same name. The settings
    // open only over a state that lets them (see GameFlowState::AccessToSettings).
    void OnSettings();
    void OnShop();
    void OnSpinningWheel();
    void OnLevelUp();
    void OnNoAds() {}

    PiecesManager* GetPiecesManager() const { return _piecesManager.Get(); }
    PiecesMergeSystem* PieceMergeSystem() const { return _piecesMergerSystem.Get(); }
    CheeringSystem* GetCheeringSystem() const { return _cheeringSystem.Get(); }
    BoardPersistenceManager* GetBoardPersistenceManager() const { return _boardPersistenceManager.Get(); }
    VirtualCameraController* CameraController() const { return _virtualCameraController.Get(); }
    LevelsManager* GetLevelsManager() const { return _levelsManager.Get(); }
    Hud* GetHud() const { return _hud.Get(); }
    DailyRewardManager* GetDailyRewardManager() const;
    SpinningWheelManager* GetSpinningWheelManager() const;
    // The prize wheel's button is offered: the wheel is on and the board level has reached its activation level.
    bool SpinningWheelOffered() const;
    PlayerData* GetPlayerData() const { return _playerData; }
    GameSettings* GetGameSettings() const { return _gameSettings; }
    ScoreCounter* GetScoreCounter() const { return _scoreCounter.get(); }
    BoostersManager* GetBoostersManager() const { return _boostersManager.Get(); }
    bool IsInGameplayState() const override { return _isInGameplayState; }
    bool IsGameOver() const;
    bool ShotPending() const { return _shotPending; }
    bool DoingChainReaction() const { return _doingChainReaction; }
    bool CanMergePieces() const { return _canMergePiecesState; }
    // The largest step of any chain finished so far in this scene.
    int LongestChain() const { return _longestChain; }
    engine::Transform* PoolParent();
    engine::GameObject* CameraTarget() const { return _cameraTarget.Get(); }

private:
    void CreateFirstLevels();
    void MoveShooter();
    void PlaceCameraTarget(bool reset);
    void OnStartChainReaction();
    void OnFinishChainReaction(int maxStep);
    engine::Routine AfterChainReactionRoutine(float wait);
    void FireGlobal(const char* transition);
    // Builds the booster buttons again for the player's level (nothing while a booster is loaded), keeping the
    // row shown or hidden as it was.
    void RefreshBoosters();

    engine::ObjRef<GameplayInput> _gameplayInput;
    engine::ObjRef<LevelsManager> _levelsManager;
    engine::ObjRef<PiecesManager> _piecesManager;
    engine::ObjRef<PiecesMergeSystem> _piecesMergerSystem;
    engine::ObjRef<CheeringSystem> _cheeringSystem;
    engine::ObjRef<VirtualCameraController> _virtualCameraController;
    engine::ObjRef<Ostrel::Fsm> _fsm;
    engine::ObjRef<BoostersManager> _boostersManager;
    engine::ObjRef<Hud> _hud;
    std::unique_ptr<ScoreCounter> _scoreCounter;
    GameSettings* _gameSettings = nullptr;  // owned by the settings system, which outlives the main scene
    PlayerData* _playerData = nullptr;      // owned by the player-data system
    engine::ObjRef<Ostrel::PoolSystem> _poolSystem;
    engine::ObjRef<ParticlesManager> _particlesManager;
    engine::ObjRef<BoardPersistenceManager> _boardPersistenceManager;
    engine::ObjRef<engine::GameObject> _poolParent;
    int _nextLevelToLoad = 1;
    bool _firstLevelStarted = true;
    bool _canMergePiecesState = false;
    bool _doingChainReaction = false;
    bool _shotPending = false;
    engine::ObjRef<engine::GameObject> _cameraTarget;
    bool _firstUpdate = false;
    bool _isInGameplayState = false;
    bool _automaticShooter = false;
    AutoAim _autoAim;
    engine::RoutineHandle _afterChainRoutine;
    int _longestChain = 0;
    engine::ObjRef<engine::Component> _dailyRewardManager;
    engine::ObjRef<engine::Component> _spinningWheelManager;
};

}  // namespace Tierfall
