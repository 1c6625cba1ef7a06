/*
 * Runs one board from its setup to the opening of its floor. Init hands the managers to the parts
 * and leaves the board waiting with its death zone closed; StartLevel then plays the intro, if
 * there is one, and sets the shooter going, and FinishLevel carries the winning ball to the
 * target, opens the bridge and clears out what is left. The last two do their timed work in
 * coroutines that look their objects up again after a wait, since these may be gone by then, and
 * that report back through a callback at the end. A missing part mostly just skips its step, so
 * the sequence still reaches that callback.
 */
#include "game/level/Level.h"

#include <algorithm>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vcam/ImpulseSource.h"
#include "game/base/Events.h"
#include "game/board/BoardConfig.h"
#include "game/board/DeathZone.h"
#include "game/board/Piece.h"
#include "game/board/PiecePhysics.h"
#include "game/board/PiecesManager.h"
#include "game/board/render/PieceRenderer.h"
#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "game/feedback/AudioManager.h"
#include "game/frame/MessengerSystem.h"
#include "game/frame/PlayerDataSystem.h"
#include "game/frame/ServiceLocator.h"
#include "game/level/BoardBackgrounds.h"
#include "game/meta/ShopSystem.h"
#include "game/data/ShopSkinsData.h"
#include "game/frame/ServiceLocator.h"
#include "game/level/BoardPersistenceManager.h"
#include "game/level/LevelTarget.h"
#include "game/presentation/VirtualCameraController.h"
#include "game/shooter/Shooter.h"

namespace Tierfall {

namespace {

// The fallback is static because the coroutines hold the returned reference across their waits.
const VisualsLevelData& Visuals() {
    static const VisualsLevelData kDefaults;
    const GameData* data = CurrentGameData();
    return data ? data->VisualLevelData() : kDefaults;
}

void PlaySound(AudioType type) {
    if (AudioManager* audio = Ostrel::ServiceLocator::GetSystem<AudioManager>()) audio->playSoundByType(type);
}

void PlayParticle(Piece* ball, ParticlesManager::EParticleType type) {
    if (PieceRenderer* renderer = ball ? ball->GetPieceRenderer() : nullptr) renderer->PlayParticle(type);
}

// Without a messenger system the event is dropped.
template <class T>
void Send(T gameEvent) {
    if (auto* bus = Ostrel::ServiceLocator::GetSystem<Ostrel::MessengerSystem>()) bus->Send(std::move(gameEvent));
}

void SetActive(const engine::ObjRef<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

// A missing object gives an empty reference, and MoveBall ends at once when its goal is empty.
engine::ObjRef<engine::Transform> TransformOf(const engine::ObjRef<engine::GameObject>& object) {
    engine::GameObject* go = object.Get();
    return go ? &go->GetTransform() : nullptr;
}

// Copies the curve into shared ownership, so it lives as long as a coroutine still uses it.
std::shared_ptr<const engine::AnimationCurve> CurveOf(const EndLevelPieceAnimData& anim) {
    return std::make_shared<const engine::AnimationCurve>(anim.ballAnimCurve);
}

}  // namespace

// Meant to run once per board and before StartLevel, which relies on the references and animators
// stored here. A missing target slot or shooter is logged, and the rest of the setup goes on.
void Level::Init(int levelNumber, const Tierfall::LevelData& levelData, PiecesManager* piecesManager,
                 IShooterBoosters* boostersManager, BoardPersistenceManager* boardPersistenceManager,
                 VirtualCameraController* cameraController, bool isFirstLevel) {
    _levelNumber = levelNumber;
    _levelData = levelData;
    _piecesManager = piecesManager;
    _boostersManager = boostersManager;
    _boardPersistenceManager = boardPersistenceManager;
    _cameraController = cameraController;
    const bool showIntro = ShowIntroLevel();

    if (LevelTarget* target = _parts.levelTarget.Get())
        target->Init(PieceValue::CreatePieceValueFromGlobalTier(_levelData.TargetTier()), piecesManager, showIntro);
    else
        engine::Debug::LogError("Level " + std::to_string(levelNumber) + ": the board has no target slot");

    _shooterData = Tierfall::ShooterData::FromLevel(_levelData);
    if (Shooter* shooter = _parts.shooter.Get())
        shooter->Init(*_shooterData, piecesManager, boostersManager, boardPersistenceManager);
    else
        engine::Debug::LogError("Level " + std::to_string(levelNumber) + ": the board has no shooter");

    // The animators and the impulse source are looked up once here. If a part or its component is
    // missing the reference stays empty, and the later triggers do nothing.
    if (engine::GameObject* topHole = _parts.topHole.Get()) _topHoleAnimator = topHole->GetComponent<engine::Animator>();
    if (engine::GameObject* bridge = _parts.bridge.Get()) {
        _bridgeAnimator = bridge->GetComponent<engine::Animator>();
        _bridgeImpulseSource = bridge->GetComponent<engine::ImpulseSource>();
    }
    // Balls arrive through the top hole of every board but the first, so only the first starts closed.
    if (isFirstLevel) SetTrigger(_topHoleAnimator, kCloseInmediatlyTopHole);
    else SetActive(_parts.topHole, false);
    SetActive(_parts.aimingLine, false);

    const float holeLength = Visuals().holeLength;
    if (engine::GameObject* hole = _parts.levelHole.Get())
        hole->GetTransform().SetLocalScale({1.0f, holeLength, 1.0f});
    if (engine::GameObject* locator = _parts.nextLevelLocator.Get()) {
        // The shift is relative to where the locator stands, so a second Init would lower it by
        // holeLength again.
        engine::Transform& t = locator->GetTransform();
        t.SetLocalPosition(t.LocalPosition() - glm::vec3(0.0f, holeLength, 0.0f));
    }
    if (DeathZone* deathZone = _parts.deadZone.Get()) {
        deathZone->Init(GetLevelPos());
        // The balls of the board above pour in while this one waits; it cannot die before it opens.
        deathZone->Close();
    }

    // The board wears the background in use and follows the shop's choice (a board built after a choice, too).
    int backgroundId = ShopSkinsData::DEFAULT_SKIN_ID;
    if (auto* shop = Ostrel::ServiceLocator::GetSystem<ShopSystem>()) {
        // Dropping the former subscription first keeps a repeated Init from registering this board
        // twice.
        shop->OnBackgroundSkinButtonSelected.Remove(_shopBackgroundSubscription);
        engine::ObjRef<Level> self(this);
        // The handler holds an ObjRef instead of a raw this, so a choice made after the board is
        // gone does nothing.
        _shopBackgroundSubscription = shop->OnBackgroundSkinButtonSelected.Add([self](int32_t skinId) {
            if (Level* level = self.Get()) level->UpdateBackgroundSkin(skinId);
        });
        backgroundId = shop->CurrentBackgroundSkinId();
    }
    // Without a shop the default skin is applied. This first call also records the template's own
    // materials, before any of them is replaced.
    UpdateBackgroundSkin(backgroundId);
    ShowJumpers(false);
    // Later boards get their start order in StartLevel, which sets it again for the first one as
    // well.
    if (isFirstLevel && piecesManager) piecesManager->SetStartOrder(_levelData.StartTier());
    // With an intro the bridge is left as it is, because the target ball still has to pass it;
    // StartLevelRoutine closes it afterwards.
    if (!showIntro) SetTrigger(_bridgeAnimator, kCloseInmediatlyBridge);
}

void Level::SetTrigger(const engine::ObjRef<engine::Animator>& animator, const char* trigger) {
    if (engine::Animator* a = animator.Get()) a->SetTrigger(trigger);
}

// A null boardPersistenceManager keeps the one given to Init. The callback runs when the intro is
// over and the shooter has been started, not when this returns.
void Level::StartLevel(bool /*firstLevelStarted*/, BoardPersistenceManager* boardPersistenceManager,
                       Callback ballAnimationFinishedCb) {
    if (boardPersistenceManager) _boardPersistenceManager = boardPersistenceManager;
    LevelTarget* target = _parts.levelTarget.Get();
    _routine = StartCoroutine(StartLevelRoutine(target ? target->TargetPiece() : nullptr,
                                                TransformOf(_parts.endLevelAnimTarget),
                                                target ? &target->GetTransform() : nullptr,
                                                std::move(ballAnimationFinishedCb)));
    // Set outside the routine, which waits before it starts the shooter, so the order is in place
    // by then.
    if (PiecesManager* manager = _piecesManager.Get()) manager->SetStartOrder(_levelData.StartTier());
}

// The ball goes first to the presentation point and then down into the target slot. The references
// are passed by value because the coroutine outlives the call that started it. If the ball is gone
// the moves end early, but the board still opens.
engine::Routine Level::StartLevelRoutine(engine::ObjRef<Piece> ball, engine::ObjRef<engine::Transform> firstGoal,
                                         engine::ObjRef<engine::Transform> lastGoal, Callback callback) {
    const VisualsLevelData& visuals = Visuals();
    if (!ShowIntroLevel()) {
        co_await engine::WaitForSeconds{kNoIntroWait};
    } else {
        // Both moves follow this curve; startLevelBallLastAnim supplies just the pause and the
        // second move's duration.
        const auto curve = CurveOf(visuals.startLevelBallFirstAnim);
        if (Piece* piece = ball.Get()) piece->GoToIntroLevel();
        co_await MoveBall(ball, firstGoal, visuals.startLevelBallFirstAnim.transitionTime, curve);
        PlayParticle(ball.Get(), ParticlesManager::EParticleType::INTRO_LEVEL_PIECE);
        co_await engine::WaitForSeconds{visuals.startLevelBallLastAnim.waitTime};
        if (Piece* piece = ball.Get()) piece->GoToBridge();
        co_await MoveBall(ball, lastGoal, visuals.startLevelBallLastAnim.transitionTime, curve);
        // The ball now rests in the slot: it belongs to it from here on.
        if (Piece* piece = ball.Get(); piece && lastGoal) piece->GetTransform().SetParent(lastGoal.Get(), true);
        SetTrigger(_bridgeAnimator, kCloseBridge);
        // Gives the bridge half a second to close before play begins.
        co_await engine::WaitForSeconds{0.5f};
    }
    // Init switched the lid off on every board but the first so that balls could fall in. It has
    // to be on again before it can close.
    SetActive(_parts.topHole, true);
    SetTrigger(_topHoleAnimator, kCloseTopHole);
    PlaySound(AudioType::BridgeClose);
    // Ends the waiting state set by Close in Init; from here on the death zone may count balls.
    if (DeathZone* deathZone = _parts.deadZone.Get()) deathZone->Open();
    if (Shooter* shooter = _parts.shooter.Get()) shooter->StartShooter();
    // Set before the event goes out, so a listener that asks finds the board running.
    _running = true;
    Send(Ostrel::LevelStarted(_levelNumber));
    if (callback) callback();
}

// The winner and the target are picked now, while the pieces are still in place, and handed to the
// routine. nextStartTier is the lowest tier that may stay for the board below.
void Level::FinishLevel(int nextStartTier, Callback ballAnimationFinishedCb) {
    _running = false;
    PiecesManager* manager = _piecesManager.Get();
    Piece* winner = manager ? manager->GetNRemoveMaxPiece() : nullptr;
    if (Shooter* shooter = _parts.shooter.Get()) shooter->DestroyPieceInShooter();
    // Progress is updated before LevelFinished is sent, so listeners read the new state. Player
    // data of another type is left alone.
    if (auto* system = Ostrel::ServiceLocator::GetSystem<Ostrel::PlayerDataSystem>())
        if (auto* playerData = dynamic_cast<PlayerData*>(system->PlayerData()))
            playerData->PlayerProgressionData().UpdateBoardLevel();
    Send(Ostrel::LevelFinished(_levelNumber, Target()));
    Piece* target = TargetPiece();
    _routine = StartCoroutine(FinishLevelRoutine(winner, TransformOf(_parts.endLevelAnimTarget),
                                                 target ? &target->GetTransform() : nullptr, nextStartTier,
                                                 std::move(ballAnimationFinishedCb)));
}

// Carries the winner to the presentation point and on to the target piece, then opens the bridge,
// swaps the floor, waits for the balls to settle and drops the ones left behind. Without a winner
// the moves are skipped, yet the bridge still opens and the callback still runs.
engine::Routine Level::FinishLevelRoutine(engine::ObjRef<Piece> ball, engine::ObjRef<engine::Transform> firstGoal,
                                          engine::ObjRef<engine::Transform> lastGoal, int nextStartTier,
                                          Callback callback) {
    const VisualsLevelData& visuals = Visuals();
    // As in the intro, the first animation's curve serves both moves.
    const auto curve = CurveOf(visuals.endLevelBallFirstAnim);
    if (Piece* piece = ball.Get()) piece->GoToEndLevel();
    co_await engine::WaitForSeconds{visuals.endLevelBallFirstAnim.waitTime};
    co_await MoveBall(ball, firstGoal, visuals.endLevelBallFirstAnim.transitionTime, curve);
    PlayParticle(ball.Get(), ParticlesManager::EParticleType::WIN_PIECE);
    if (VirtualCameraController* camera = _cameraController.Get()) camera->DoZoomOut();
    co_await engine::WaitForSeconds{visuals.endLevelBallLastAnim.waitTime};
    if (Piece* piece = ball.Get()) piece->GoToBridge();
    co_await MoveBall(ball, lastGoal, visuals.endLevelBallLastAnim.transitionTime, curve);

    PlaySound(AudioType::BreakTargetPiece);
    SetTrigger(_bridgeAnimator, kOpenBridge);
    PlaySound(AudioType::BridgeOpen);
    if (engine::ImpulseSource* impulse = _bridgeImpulseSource.Get()) impulse->GenerateImpulse();
    PiecesManager* manager = _piecesManager.Get();
    // Called while the ball still exists, before it is given to DestroyPiece below.
    if (manager) manager->SetGoToNextLevel(ball.Get());
    ShowJumpers(true);
    if (Piece* piece = ball.Get()) piece->GetTransform().SetParent(nullptr, true);
    if (manager) {
        // The target piece and the winner go together, both with the timeToDestroyTarget delay, so
        // the two vanish as one.
        manager->DestroyPiece(TargetPiece(), true, true, visuals.timeToDestroyTarget);
        manager->DestroyPiece(ball.Get(), true, true, visuals.timeToDestroyTarget);
    }
    co_await engine::WaitForSeconds{0.2f};

    // The sloped floor is switched on before the flat one goes off, with no wait between, so the
    // balls are not left without a floor.
    SetActive(_parts.levelBottomWithHole, true);
    SetActive(_parts.levelBottom, false);

    // Settle, bounded: a board that never comes to rest still moves on.
    float settled = 0.0f;
    for (;;) {
        const BoardPersistenceManager* persistence = _boardPersistenceManager.Get();
        // The manager is fetched anew each frame; if it has gone, the wait ends at once. The time
        // limit counts frame time from the moment the floor was swapped.
        if (!persistence || !persistence->BoardIsNotSleeping() || settled > kMaxSettleTime) break;
        settled += engine::Time::DeltaTime();
        co_await engine::NextFrame{};
    }
    co_await engine::WaitForSeconds{0.2f};

    std::vector<engine::ObjRef<Piece>> stragglers;
    if (const BoardPersistenceManager* persistence = _boardPersistenceManager.Get())
        stragglers = persistence->PiecesOutsideMap();
    // Counted before the list is moved away, because the wait further down grows with it. With no
    // stragglers that wait is zero.
    const size_t outside = stragglers.size();
    co_await DropStragglers(std::move(stragglers));

    // The shooter takes this call when there is one; the manager is asked directly just as a
    // fallback.
    if (Shooter* shooter = _parts.shooter.Get()) shooter->DestroyPiecesLowerThanTier(nextStartTier);
    else if (manager) manager->DestroyPiecesLowerThanTier(nextStartTier);
    co_await engine::WaitForSeconds{kDestroyWaitPerStraggler * static_cast<float>(outside)};

    // Undoes the zoom out made when the ball was presented. The callback comes last, so the caller
    // can move on to the next board.
    if (VirtualCameraController* camera = _cameraController.Get()) camera->DoZoomIn();
    if (callback) callback();
}

// Balls still stuck in this board are lifted out and dropped one by one into the hole, alternating sides.
engine::Routine Level::DropStragglers(std::vector<engine::ObjRef<Piece>> stragglers) {
    // All stragglers are hidden and taken out of the physics before the first is dropped, so the
    // ones still waiting cannot block or push those falling.
    for (const auto& ref : stragglers) {
        Piece* piece = ref.Get();
        if (!piece) continue;
        if (PiecePhysics* physics = piece->GetPiecePhysics()) physics->RemovePhysics();
        if (PieceRenderer* renderer = piece->GetPieceRenderer()) renderer->GetGameObject().SetActive(false);
    }
    // Counts down without the unsigned index wrapping, and an empty list does nothing. With three
    // balls i is 2, 1, 0, which drops them right, left, right.
    for (size_t i = stragglers.size(); i-- > 0;) {
        Piece* piece = stragglers[i].Get();
        if (!piece) continue;
        const float side = i % 2 == 1 ? -1.0f : 1.0f;
        // The drop point is two units below the board's origin and 0.2 to 1.5 units off its
        // centre. On a board at the origin, an odd i gives y = -2 and an x between -1.5 and -0.2.
        const glm::vec3 drop = GetLevelPos() - glm::vec3(0.0f, 2.0f, 0.0f) +
                               glm::vec3(side * engine::Random::Range(0.2f, 1.5f), 0.0f, 0.0f);
        // Placed while still hidden and without physics, so the ball neither flashes up nor
        // collides at its old spot.
        piece->GetTransform().SetPosition(drop);
        if (PieceRenderer* renderer = piece->GetPieceRenderer()) renderer->GetGameObject().SetActive(true);
        if (PiecePhysics* physics = piece->GetPiecePhysics()) physics->ActivePhysics();
        // Spaces the drops so the balls do not land inside one another. A ball that has gone is
        // skipped without this wait.
        co_await engine::WaitForSeconds{kStragglerInterval};
    }
}

// Blends the ball from the pose it has now to the goal's, with position and rotation in world
// space but scale in local space. The goal is read every frame, so a moving goal is followed.
engine::Routine Level::MoveBall(engine::ObjRef<Piece> ball, engine::ObjRef<engine::Transform> goal, float duration,
                                std::shared_ptr<const engine::AnimationCurve> curve) {
    Piece* piece = ball.Get();
    if (!piece) co_return;
    engine::Transform& t = piece->GetTransform();
    const glm::vec3 fromPosition = t.Position();
    const glm::quat fromRotation = t.Rotation();
    const glm::vec3 fromScale = t.LocalScale();
    float accumulated = 0.0f;
    // Time is added before the pose is set, so the last step has progress 1. A duration of 0.5
    // with frames of 0.2 gives 0.4, 0.8 and 1; a duration of 0 puts the ball at the end of the
    // curve in one step.
    while (accumulated <= duration) {
        accumulated += engine::Time::DeltaTime();
        piece = ball.Get();
        engine::Transform* target = goal.Get();
        // If either object has gone the move just ends, and the awaiting routine carries on with
        // its next step.
        if (!piece || !target) co_return;
        const float progress = duration > 0.0f ? std::clamp(accumulated / duration, 0.0f, 1.0f) : 1.0f;
        // The curve's result is not clamped, so a curve that rises above 1 carries the ball past
        // the goal.
        const float k = curve ? curve->Evaluate(progress) : progress;
        engine::Transform& moving = piece->GetTransform();
        moving.SetPosition(glm::mix(fromPosition, target->Position(), k));
        moving.SetRotation(glm::slerp(fromRotation, target->Rotation(), k));
        // Takes over the goal's own scale, which is how the presentation point enlarges the ball
        // and the slot shrinks it back.
        moving.SetLocalScale(glm::mix(fromScale, target->LocalScale(), k));
        co_await engine::NextFrame{};
    }
}

// Callers of these getters must expect null when the part or manager is absent.
Shooter* Level::GetShooter() const { return _parts.shooter.Get(); }
DeathZone* Level::GetDeathZone() const { return _parts.deadZone.Get(); }
LevelTarget* Level::GetLevelTarget() const { return _parts.levelTarget.Get(); }
PiecesManager* Level::GetPiecesManager() const { return _piecesManager.Get(); }
IShooterBoosters* Level::BoostersManager() const { return _boostersManager.Get(); }
engine::Animator* Level::BridgeAnimator() const { return _bridgeAnimator.Get(); }
engine::Animator* Level::TopHoleAnimator() const { return _topHoleAnimator.Get(); }

glm::vec3 Level::GetLevelPos() const { return GetTransform().Position(); }

// Falls back to the board's origin when the marker is missing, as GetNextLevelPos does with its
// locator.
glm::vec3 Level::GetLevelTopPos() const {
    engine::GameObject* top = _parts.levelTop.Get();
    return top ? top->GetTransform().Position() : GetLevelPos();
}

glm::vec3 Level::GetNextLevelPos() const {
    engine::GameObject* locator = _parts.nextLevelLocator.Get();
    return locator ? locator->GetTransform().Position() : GetLevelPos();
}

// Valid after Init, which lowers the locator. On an unscaled board a locator built at y -2 with a
// holeLength of 10 gives 12; without a locator the size is 0.
float Level::LevelSize() const { return std::abs(GetNextLevelPos().y - GetLevelPos().y); }

float Level::ShooterPosY() const {
    const Shooter* shooter = _parts.shooter.Get();
    return shooter ? shooter->GetTransform().Position().y : GetLevelPos().y;
}

// Like the calls below up to ShowTutorial, this is passed on to the part and does nothing when the
// part is missing.
void Level::SetBoosterActive(bool active) {
    if (Shooter* shooter = _parts.shooter.Get()) shooter->SetBoosterActive(active);
}

void Level::UpdatePieceInShooter(Piece& piece) {
    if (Shooter* shooter = _parts.shooter.Get()) shooter->UpdatePieceInShooter(piece);
}

void Level::ResetDeathZone() {
    if (DeathZone* deathZone = _parts.deadZone.Get()) deathZone->ResetDeathZone();
}

void Level::RemovePieceFromDeathZone(Piece& piece) {
    if (DeathZone* deathZone = _parts.deadZone.Get()) deathZone->RemovePieceFromDeathZone(&piece);
}

void Level::ShowTutorial(bool active) {
    if (DeathZone* deathZone = _parts.deadZone.Get()) deathZone->ShowTutorial(active);
}

void Level::UpdateTargetPiece(bool updateBallPosition) {
    LevelTarget* target = _parts.levelTarget.Get();
    if (!target) return;
    // Read before Init, which puts a new piece in the slot; afterwards the old one could not be
    // reached from here to be given back.
    Piece* old = target->TargetPiece();
    target->Init(target->Target(), _piecesManager.Get(), updateBallPosition);
    // Back to its pool rather than destroyed, so the pool keeps its copies.
    if (old)
        if (PiecesManager* manager = _piecesManager.Get()) manager->DestroyPiece(old, false, false, 0.0f);
}

// Takes the handler out of the shop's list, where it would otherwise stay after the board is gone.
// The shop may have been torn down first.
void Level::OnDestroy() {
    if (auto* shop = Ostrel::ServiceLocator::GetSystem<ShopSystem>())
        shop->OnBackgroundSkinButtonSelected.Remove(_shopBackgroundSubscription);
    _shopBackgroundSubscription = 0;
}

// An unknown skin id falls back to the first background with a warning. With no backgrounds at all
// the walls keep the materials they have.
void Level::UpdateBackgroundSkin(int skinId) {
    if (!_backgrounds) return;
    const BoardBackgrounds::Materials* materials = _backgrounds->Find(skinId);
    if (!materials) {
        engine::Debug::LogWarning("Level: no board background " + std::to_string(skinId) + "; the first is used");
        materials = _backgrounds->First();
    }
    if (materials) UpdateWallMaterials(*materials);
}

void Level::UpdateWallMaterials(const std::vector<std::shared_ptr<engine::Material>>& materials) {
    // Our renderers draw one material each: the list's first is the walls' look, then the back panel's and the
    // backdrop's when the background has them. A background without them gives back the board's own.
    if (materials.empty()) return;
    auto apply = [](const std::vector<engine::ObjRef<engine::MeshRenderer>>& renderers,
                    std::vector<std::shared_ptr<engine::Material>>& originals, const std::shared_ptr<engine::Material>& m) {
        // Recorded on the first call, before anything is replaced. An absent renderer gets a null
        // entry so that the indexes match the renderer list, which must keep its order and length
        // from then on.
        if (originals.empty())
            for (const auto& ref : renderers)
                originals.push_back(ref.Get() ? ref.Get()->SharedMaterial() : nullptr);
        // A null material means the background has no look for this part, so the recorded one is
        // put back.
        for (size_t i = 0; i < renderers.size(); ++i)
            if (engine::MeshRenderer* renderer = renderers[i].Get()) renderer->SetSharedMaterial(m ? m : originals[i]);
    };
    apply(_parts.wallBorderRenderers, _originalWallMaterials, materials.front());
    // After a background with three materials, one with a single material changes the walls and
    // returns the panel and backdrop to the board's own.
    apply(_parts.panelRenderers, _originalPanelMaterials, materials.size() > 1 ? materials[1] : nullptr);
    apply(_parts.backdropRenderers, _originalBackdropMaterials, materials.size() > 2 ? materials[2] : nullptr);
}

// Hiding just switches the pins off and does not move them back down, so the rise starts from
// wherever they stand.
void Level::ShowJumpers(bool active) {
    for (const auto& ref : _parts.fakeJumpers) {
        engine::GameObject* jumper = ref.Get();
        if (!jumper) continue;
        jumper->SetActive(active);
        if (active) engine::Tween::MoveLocalY(jumper->GetTransform(), kJumperRiseY, kJumperRiseTime);
    }
}

// Without a target slot the value comes from the level data, the same source Init uses, so
// LevelFinished still reports the right target.
PieceValue Level::Target() const {
    const LevelTarget* target = _parts.levelTarget.Get();
    return target ? target->Target() : PieceValue::CreatePieceValueFromGlobalTier(_levelData.TargetTier());
}

// Null without a slot; FinishLevel then has no last goal, and the winner stays at the presentation
// point.
Piece* Level::TargetPiece() const {
    const LevelTarget* target = _parts.levelTarget.Get();
    return target ? target->TargetPiece() : nullptr;
}

}  // namespace Tierfall
