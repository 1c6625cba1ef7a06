// One board of the column: a walled box with a shooter at its top, a death line, a target slot, a closable
// hole in its top and a bridge in its floor over the hole to the next board. It is built from the board
// template, started with the target ball's intro, played, and finished by flying the winning ball into the
// target slot and dropping the other balls onto the next board.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ObjRef.h"
#include "engine/core/Routine.h"
#include "game/board/ILevel.h"
#include "game/data/LevelData.h"
#include "game/shooter/ShooterData.h"

namespace engine {
class Animator;
class AnimationCurve;
class GameObject;
class ImpulseSource;
class Material;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace Tierfall {

class BoardPersistenceManager;
class DeathZone;
class IShooterBoosters;
class LevelTarget;
class PiecesManager;
class Shooter;
class VirtualCameraController;
struct EndLevelPieceAnimData;
class BoardBackgrounds;

// The parts of the board template that the board works with (the editor-set fields).
struct LevelParts {
    engine::ObjRef<engine::GameObject> levelBottom;
    engine::ObjRef<engine::GameObject> levelBottomWithHole;
    engine::ObjRef<engine::GameObject> levelHole;
    engine::ObjRef<engine::GameObject> levelTop;
    std::vector<engine::ObjRef<engine::GameObject>> fakeJumpers;
    engine::ObjRef<engine::GameObject> bridge;
    engine::ObjRef<engine::GameObject> topHole;
    engine::ObjRef<engine::GameObject> aimingLine;
    std::vector<engine::ObjRef<engine::MeshRenderer>> wallBorderRenderers;
    std::vector<engine::ObjRef<engine::MeshRenderer>> panelRenderers;     // the back panel behind the balls
    std::vector<engine::ObjRef<engine::MeshRenderer>> backdropRenderers;  // the sky behind the board
    engine::ObjRef<Shooter> shooter;
    engine::ObjRef<DeathZone> deadZone;
    engine::ObjRef<engine::GameObject> nextLevelLocator;
    engine::ObjRef<LevelTarget> levelTarget;
    engine::ObjRef<engine::GameObject> endLevelAnimTarget;
};

class Level : public ILevel {
public:
    using Callback = std::function<void()>;
    // Animator triggers of the bridge and the top hole.
    static constexpr const char* kOpenBridge = "open";
    static constexpr const char* kCloseBridge = "close";
    static constexpr const char* kCloseTopHole = "close";
    static constexpr const char* kCloseInmediatlyTopHole = "closeInmediatly";  // spelled so
    static constexpr const char* kCloseInmediatlyBridge = "closeInmediatly";
    // Seconds: the pause of a start without intro, the jumpers' rise, the settle limit, a straggler's drop.
    static constexpr float kNoIntroWait = 0.5f;
    static constexpr float kJumperRiseTime = 0.5f;
    static constexpr float kJumperRiseY = 0.5f;
    static constexpr float kMaxSettleTime = 5.0f;
    static constexpr float kStragglerInterval = 0.35f;
    static constexpr float kDestroyWaitPerStraggler = 0.25f;

    // Template wiring.
    void SetParts(LevelParts parts) { _parts = std::move(parts); }
    // Stops listening to the shop's background choice.
    void OnDestroy() override;
    // The wall looks per background skin, shared by every copy of the template.
    void SetBackgrounds(std::shared_ptr<const BoardBackgrounds> backgrounds) { _backgrounds = std::move(backgrounds); }
    const LevelParts& Parts() const { return _parts; }

    void Init(int levelNumber, const LevelData& levelData, PiecesManager* piecesManager,
              IShooterBoosters* boostersManager, BoardPersistenceManager* boardPersistenceManager,
              VirtualCameraController* cameraController, bool isFirstLevel);
    void StartLevel(bool firstLevelStarted, BoardPersistenceManager* boardPersistenceManager,
                    Callback ballAnimationFinishedCb);
    void FinishLevel(int nextStartTier, Callback ballAnimationFinishedCb);

    glm::vec3 GetLevelPos() const;
    glm::vec3 GetLevelTopPos() const;
    glm::vec3 GetNextLevelPos() const;
    float LevelSize() const;

    void ShowTutorial(bool active);
    void UpdateBackgroundSkin(int skinId);
    void UpdateWallMaterials(const std::vector<std::shared_ptr<engine::Material>>& materials);
    void ShowJumpers(bool active);

    int LevelNumber() const { return _levelNumber; }
    const Tierfall::LevelData& LevelData() const { return _levelData; }
    PieceValue Target() const;
    Piece* TargetPiece() const;
    Shooter* GetShooter() const;
    DeathZone* GetDeathZone() const;
    LevelTarget* GetLevelTarget() const;
    PiecesManager* GetPiecesManager() const;
    IShooterBoosters* BoostersManager() const;
    const std::optional<Tierfall::ShooterData>& ShooterData() const { return _shooterData; }
    bool Running() const { return _running; }
    engine::Animator* BridgeAnimator() const;
    engine::Animator* TopHoleAnimator() const;

    // What the pieces manager asks of a board.
    bool IsRunning() const override { return _running; }
    int GoalTiers() const override { return _levelData.GoalTiers(); }
    float ShooterPosY() const override;
    void SetBoosterActive(bool active) override;
    void UpdatePieceInShooter(Piece& piece) override;
    void ResetDeathZone() override;
    void RemovePieceFromDeathZone(Piece& piece) override;
    void UpdateTargetPiece(bool updateBallPosition) override;

private:
    engine::Routine StartLevelRoutine(engine::ObjRef<Piece> ball, engine::ObjRef<engine::Transform> firstGoal,
                                      engine::ObjRef<engine::Transform> lastGoal, Callback callback);
    engine::Routine FinishLevelRoutine(engine::ObjRef<Piece> ball, engine::ObjRef<engine::Transform> firstGoal,
                                       engine::ObjRef<engine::Transform> lastGoal, int nextStartTier,
                                       Callback callback);
    // One phase of a ball's flight: towards the goal (read every frame) over duration, shaped by curve.
    static engine::Routine MoveBall(engine::ObjRef<Piece> ball, engine::ObjRef<engine::Transform> goal,
                                    float duration, std::shared_ptr<const engine::AnimationCurve> curve);
    engine::Routine DropStragglers(std::vector<engine::ObjRef<Piece>> stragglers);
    void SetTrigger(const engine::ObjRef<engine::Animator>& animator, const char* trigger);

    LevelParts _parts;
    std::shared_ptr<const BoardBackgrounds> _backgrounds;
    // The board's own looks, given back when a background has no panel or backdrop of its own.
    std::vector<std::shared_ptr<engine::Material>> _originalWallMaterials, _originalPanelMaterials,
        _originalBackdropMaterials;
    int _shopBackgroundSubscription = 0;
    int _levelNumber = 0;
    Tierfall::LevelData _levelData;
    engine::ObjRef<PiecesManager> _piecesManager;
    engine::ObjRef<IShooterBoosters> _boostersManager;
    std::optional<Tierfall::ShooterData> _shooterData;
    engine::ObjRef<engine::ImpulseSource> _bridgeImpulseSource;
    engine::ObjRef<BoardPersistenceManager> _boardPersistenceManager;
    bool _running = false;
    engine::ObjRef<engine::Animator> _bridgeAnimator;
    engine::ObjRef<engine::Animator> _topHoleAnimator;
    engine::ObjRef<VirtualCameraController> _cameraController;
    engine::RoutineHandle _routine;
};

}  // namespace Tierfall
