/*
 * Finds a partner for a ball, pulls a merging ball to the merge point and plays the entrance of a
 * merged one. CheckMerge stores a partner, which ConsumeMerge hands out once; Merge and
 * PerformAfterMerge both take the ball out of play and start routines. The after-merge animation
 * drives the entrance: its events launch the explosion, allow merging again and stop the spin, and
 * its end returns the ball to idle. _mergeState links the two sides, since the spin routine and
 * OnAnimationEnd both test it.
 */
#include "game/board/merge/PieceMergeBehavior.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/Physics.h"
#include "engine/vcam/ImpulseSource.h"
#include "game/base/Layers.h"
#include "game/board/Piece.h"
#include "game/board/PieceBehaviors.h"
#include "game/board/PieceLogic.h"
#include "game/board/PiecePhysics.h"
#include "game/board/merge/MergeConfig.h"
#include "game/board/render/PieceRenderer.h"
#include "game/board/render/RotationHelper.h"
#include "game/data/MergePieceData.h"
#include "game/feedback/ParticlesManager.h"
#include "game/frame/ServiceLocator.h"

namespace Tierfall {

namespace {
constexpr float kMergeFxRemoveDelay = 5.0f;

bool FreeToMerge(PieceLogic::States state) {
    return state == PieceLogic::States::IDLE || state == PieceLogic::States::FALLING_AFTER_SHOOT;
}

int32_t AfterMergeHash() {
    static const int32_t hash = AnimatorWrapper::StringToHash(PieceMergeBehavior::ANIM_MERGE_AFTER);
    return hash;
}
}  // namespace

// Members left out of this list start with their header defaults; OnInit looks the particles
// manager up again for the copy.
PieceMergeBehavior::PieceMergeBehavior(const PieceMergeBehavior& other)
    : PieceBehavior(other),
      IAnimationEventListener(other),
      _rotationHelper(other._rotationHelper),
      _overrideMagnet(other._overrideMagnet),
      _magnetSize(other._magnetSize),
      _magnetShape(other._magnetShape),
      _cameraImpulseSource(other._cameraImpulseSource) {}

void PieceMergeBehavior::SetRotationHelper(RotationHelper* rotationHelper) { _rotationHelper = rotationHelper; }

void PieceMergeBehavior::SetMagnetOverride(bool overrideMagnet, float magnetSize) {
    _overrideMagnet = overrideMagnet;
    _magnetSize = magnetSize;
}

PieceValue PieceMergeBehavior::GetPieceValue() const {
    return _pieceLogic ? _pieceLogic->PieceValue() : PieceValue(-1, -1);
}

glm::vec3 PieceMergeBehavior::Position() const {
    const PiecePhysics* physics = GetPiecePhysics();
    return physics ? physics->Position() : GetTransform().Position();
}

Piece* PieceMergeBehavior::GetPiece() const { return GetComponent<Piece>(); }

void PieceMergeBehavior::OnInit() {
    // A pooled ball starts every life free of its last one: it may have been a target display ball or
    // have been taken away in the middle of a merge.
    _active = true;
    _mergeState = MergeStates::IDLE;
    _pieceToMerge = nullptr;
    _pieceToMergeBehavior = nullptr;
    _particlesManager = Ostrel::ServiceLocator::GetSystem<ParticlesManager>();
    // An impulse source wired on the template is kept; the ball's own component is only the
    // fallback.
    if (!_cameraImpulseSource) _cameraImpulseSource = GetComponent<engine::ImpulseSource>();
    SetSize(_overrideMagnet ? _magnetSize : CurrentMergeData().magnetSize);
}

void PieceMergeBehavior::SetSize(float magnetSize) {
    const PiecePhysics* physics = GetPiecePhysics();
    // Without physics there is no bounding radius to add, so the magnet size alone becomes the
    // radius.
    if (!physics) {
        _magnetRadius = magnetSize;
        return;
    }
    // A magnet on its own child object sits on the collider's centre; on the ball's object it already does.
    if (&physics->GetGameObject() != &GetGameObject())
        if (const engine::Collider* collider = physics->GetCollider())
            GetTransform().SetPosition(collider->GetBounds().center);
    // A bounding radius of 0.5 and a magnet size of 0.3 give 0.8, measured from the ball's centre.
    _magnetRadius = physics->BoundingSphereRadius() + magnetSize;
}

void PieceMergeBehavior::OnPieceStateChanged() {
    // The magnet stays off for the rest of this life: only OnInit turns it on again.
    if (_pieceLogic && _pieceLogic->IsInTarget()) _active = false;
}

bool PieceMergeBehavior::CanMergeWith(const PieceValue& pieceValue) const {
    if (!_pieceLogic || !FreeToMerge(_pieceLogic->CurrentState())) return false;
    const PieceValue& own = _pieceLogic->PieceValue();
    // A global tier of -1 on either side matches any value; otherwise the values must be equal.
    return own == pieceValue || own.GetTierGlobal() == -1 || pieceValue.GetTierGlobal() == -1;
}

bool PieceMergeBehavior::CanMergeWith(const PieceMergeBehavior* otherPiece) const {
    // Asked in both directions because each call tests only the state of its own ball. A partner
    // that is already acting refuses here even when the values match.
    return otherPiece && otherPiece->CanMergeWith(GetPieceValue()) && CanMergeWith(otherPiece->GetPieceValue());
}

bool PieceMergeBehavior::IsFreeToMerge() const {
    return _active && _pieceLogic && FreeToMerge(_pieceLogic->CurrentState());
}

float PieceMergeBehavior::SearchReach() const {
    // For a radius of 0.8 the sphere reaches 0.82, while the box, whose half side is 0.8, reaches
    // about 1.39 at its corners.
    return _magnetShape == MagnetShape::Sphere ? _magnetRadius + SPHERE_SEARCH_MARGIN : _magnetRadius * std::sqrt(3.0f);
}

void PieceMergeBehavior::CheckMerge() {
    _pieceToMerge = nullptr;
    _pieceToMergeBehavior = nullptr;
    // A ball that is not free accepts no partner, so its search would find nothing.
    if (!IsFreeToMerge()) return;

    // Shared by all balls, so a search allocates nothing. Only the first count entries belong to
    // the current search; the rest may be left from an earlier one.
    static std::array<engine::Collider*, MAX_MAGNET_HITS> hits;
    // Balls in a merge are moved to another layer by EnterMergeState, so this mask leaves them
    // out.
    const uint32_t mask = engine::LayerTable::GetMask({Layers::PIECE});
    const glm::vec3 centre = Position();
    int count = 0;
    if (_magnetShape == MagnetShape::Sphere) {
        count = engine::Physics::OverlapSphereNonAlloc(centre, _magnetRadius + SPHERE_SEARCH_MARGIN, std::span(hits),
                                                       mask, engine::QueryTriggerInteraction::Ignore);
    } else {
        const PiecePhysics* physics = GetPiecePhysics();
        const glm::quat rotation = physics ? physics->Rotation() : GetTransform().Rotation();
        // The radius serves as half the box's side, and the box turns with the ball.
        count = engine::Physics::OverlapBoxNonAlloc(centre, glm::vec3(_magnetRadius), std::span(hits), rotation, mask,
                                                    engine::QueryTriggerInteraction::Ignore);
    }
    const Piece* self = GetPiece();
    for (int i = 0; i < count; ++i) {
        Piece* other = hits[static_cast<size_t>(i)]->GetGameObject().GetComponentInParent<Piece>();
        // The search can hit the ball's own collider, so the ball itself and its id are passed
        // over.
        if (!other || other == self || other->PieceId() == _pieceId) continue;
        const PieceBehaviors* behaviors = other->GetPieceBehaviors();
        PieceMergeBehavior* otherMerge = behaviors ? behaviors->GetPieceBehavior<PieceMergeBehavior>() : nullptr;
        // The first match in the order of the hits wins, which need not be the nearest ball.
        if (CanMergeWith(otherMerge)) {
            _pieceToMerge = other;
            _pieceToMergeBehavior = otherMerge;
            return;
        }
    }
}

Piece* PieceMergeBehavior::ConsumeMerge() {
    // Searches afresh, so a partner kept from an earlier CheckMerge is never handed out.
    CheckMerge();
    Piece* partner = _pieceToMerge.Get();
    const bool valid = partner && CanMergeWith(_pieceToMergeBehavior.Get());
    _pieceToMerge = nullptr;
    _pieceToMergeBehavior = nullptr;
    return valid ? partner : nullptr;
}

void PieceMergeBehavior::EnterMergeState() {
    // Leaving the free states comes first: from here on FreeToMerge refuses this ball, both as
    // searcher and as partner.
    if (_pieceLogic) _pieceLogic->Act();
    if (PiecePhysics* physics = GetPiecePhysics()) {
        physics->ChangeLayer(Layers::PIECE_MERGING_INT);
        physics->ResetVelocity();
        physics->EnableCollisions(false);
    }
}

void PieceMergeBehavior::Merge(const glm::vec3& mergePos, const glm::quat& mergeRotation, float timeToMerge,
                               const engine::AnimationCurve& animationCurve) {
    _mergeState = MergeStates::BEFORE_MERGE;
    EnterMergeState();
    if (PieceRenderer* renderer = GetPieceRenderer())
        renderer->PlayAnimation(AnimatorWrapper::StringToHash(ANIM_MERGE_BEFORE), nullptr);
    // The routine takes its arguments by value because it runs on after this call, when the
    // caller's references may be gone.
    StartCoroutine(ApproachRoutine(mergePos, mergeRotation, timeToMerge, animationCurve));
}

engine::Routine PieceMergeBehavior::ApproachRoutine(glm::vec3 mergePos, glm::quat mergeRotation, float timeToMerge,
                                                    engine::AnimationCurve curve) {
    const glm::vec3 startPos = Position();
    const PiecePhysics* startPhysics = GetPiecePhysics();
    const glm::quat startRot = startPhysics ? startPhysics->Rotation() : GetTransform().Rotation();
    float t = 0.0f;
    // A time of zero or less skips the loop, and the ball is not moved at all.
    while (t < timeToMerge) {
        co_await engine::WaitForFixedUpdate{};
        t += engine::Time::FixedDeltaTime();
        // The clamp makes the last step land on the merge point: with 0.05 s and steps of 0.02 s,
        // x runs 0.4, 0.8, 1.0.
        const float x = std::clamp(t / timeToMerge, 0.0f, 1.0f);
        // No keys would hold the ball where it is; it then moves evenly.
        const float a = curve.Empty() ? x : curve.Evaluate(x);
        // Fetched again after each wait, as the ball may have lost its body meanwhile; the pull
        // then just ends.
        const PiecePhysics* physics = GetPiecePhysics();
        engine::Rigidbody* body = physics ? physics->RigidBody() : nullptr;
        if (!body) co_return;
        body->MovePosition(glm::mix(startPos, mergePos, a));
        body->MoveRotation(glm::slerp(startRot, mergeRotation, a));
    }
}

void PieceMergeBehavior::PerformAfterMerge(const glm::vec3& rotationDir, const glm::vec3& targetScale,
                                           const ChainReactionData& chainReactionData) {
    // Set before SpinRoutine starts, whose loop runs only in this state.
    _mergeState = MergeStates::AFTER_MERGE_ROTATION;
    _chainReactionData = chainReactionData;
    EnterMergeState();
    // Passing this as listener brings the animation's events and its end back to the two handlers
    // below.
    if (PieceRenderer* renderer = GetPieceRenderer()) renderer->PlayAnimation(AfterMergeHash(), this);
    StartCoroutine(SpinRoutine(rotationDir));
    StartCoroutine(GrowRoutine(targetScale));
}

engine::Routine PieceMergeBehavior::SpinRoutine(glm::vec3 rotationDir) {
    const float length = glm::length(rotationDir);
    // A direction of almost no length cannot be normalised, so the spin falls back to the z axis.
    const glm::vec3 axis = length > 1e-6f ? rotationDir / length : glm::vec3(0.0f, 0.0f, 1.0f);
    while (_mergeState == MergeStates::AFTER_MERGE_ROTATION) {
        // The body is held unrotated while only the renderer turns, so the spin stays visual.
        if (PiecePhysics* physics = GetPiecePhysics()) physics->SetRotation(engine::kNoRotation);
        const RotationHelper* helper = _rotationHelper.Get();
        const float degrees = helper ? helper->RotationAngle() : 0.0f;
        if (PieceRenderer* renderer = GetPieceRenderer())
            renderer->RotateTo(glm::angleAxis(glm::radians(degrees), axis));
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
}

engine::Routine PieceMergeBehavior::GrowRoutine(glm::vec3 targetScale) {
    engine::Transform& transform = GetTransform();
    // World scale, taken before the delay, so that it can be mixed with the target, which is a
    // world scale too.
    const glm::vec3 startScale = transform.LossyScale();
    co_await engine::WaitForSeconds{GROW_DELAY};
    const float duration = CurrentMergeData().afterMergeScaleUpTime;
    auto setWorldScale = [&transform](const glm::vec3& scale) {
        const engine::Transform* parent = transform.Parent();
        const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        // Divides the parent's scale out: a world scale of 1 under a parent of 2 becomes 0.5
        // locally, and under -2 it becomes -0.5. The lower bound prevents a division by zero.
        transform.SetLocalScale(scale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) * glm::sign(parentScale));
    };
    float t = 0.0f;
    while (t < duration) {
        co_await engine::WaitForFixedUpdate{};
        t += engine::Time::FixedDeltaTime();
        setWorldScale(glm::mix(startScale, targetScale, std::min(t / duration, 1.0f)));
    }
    // Sets the exact target, also when the duration is zero and the loop never ran.
    setWorldScale(targetScale);
}

void PieceMergeBehavior::OnAnimationEvent(int32_t /*animStateHash*/, std::string_view eventName) {
    if (eventName == ANIM_EVENT_LAUNCH_EXPLOSION) {
        LaunchExplosion();
    } else if (eventName == ANIM_EVENT_ALLOW_MERGE) {
        // The ball can find partners again from this event on, before its animation has ended: its
        // state is free and its layer is back in the search mask.
        if (_pieceLogic) _pieceLogic->Idle();
        if (PiecePhysics* physics = GetPiecePhysics()) physics->ChangeLayer(Layers::PIECE_INT);
    } else if (eventName == ANIM_EVENT_ROTATION_FINISH) {
        // Ends the spin loop at its next check and lets OnAnimationEnd accept the end of the
        // animation.
        _mergeState = MergeStates::AFTER_MERGE_FINISHING;
    }
}

void PieceMergeBehavior::LaunchExplosion() {
    PieceRenderer* renderer = GetPieceRenderer();
    ParticlesManager* particles = _particlesManager.Get();
    if (renderer && particles) {
        engine::GameObject* fx =
            particles->SpawnMergeParticle(_chainReactionData.mergeFxStep, renderer->PieceMaterial(),
                                          renderer->GetParticlesColor(), renderer->GetParticlesLogicColor(), Position(),
                                          kMergeFxRemoveDelay);
        if (fx) {
            engine::Transform& t = fx->GetTransform();
            const glm::vec3 parentScale = t.Parent() ? t.Parent()->LossyScale() : glm::vec3(1.0f);
            // Gives the effect the ball's world size: a ball of 1.2 under an effect parent of 2
            // yields a local scale of 0.6.
            t.SetLocalScale(GetTransform().LossyScale() / glm::max(parentScale, glm::vec3(1e-6f)));
        }
    }
    if (_chainReactionData.HasCameraImpulse())
        if (engine::ImpulseSource* source = _cameraImpulseSource.Get()) {
            // The step's duration and noise are written into the source's own definition, so this
            // must happen before the impulse is generated.
            engine::ImpulseDefinition& definition = source->Definition();
            definition.sustainTime = _chainReactionData.DurationCameraImpulse();
            definition.noise = _chainReactionData.CameraImpulse();
            source->GenerateImpulse();
        }
    // Undoes the switch-off in EnterMergeState, and stands outside the effect checks so that a
    // ball without renderer or particles gets its collisions back too.
    if (PiecePhysics* physics = GetPiecePhysics()) physics->EnableCollisions(true);
}

void PieceMergeBehavior::OnAnimationEnd(int32_t stateNameHash) {
    // A ball on its way to the end of the level keeps its state; going idle here would interrupt
    // that.
    if (!_pieceLogic || _pieceLogic->IsGoToEndLevel()) return;
    // Only the after-merge animation counts, and only once its rotation event has come; the end of
    // any other animation changes nothing.
    if (_mergeState != MergeStates::AFTER_MERGE_FINISHING || stateNameHash != AfterMergeHash()) return;
    _pieceLogic->Idle();
    if (PiecePhysics* physics = GetPiecePhysics()) {
        physics->Idle();
        physics->SetRotation(engine::kNoRotation);
    }
    _mergeState = MergeStates::IDLE;
    // Clears the angle left by the spin, so the renderer matches the body's reset rotation.
    if (PieceRenderer* renderer = GetPieceRenderer()) renderer->ResetRotation();
}

PieceValue PieceMergeBehavior::GetMergedPiece(const Piece& piece0, const Piece& /*piece1*/) const {
    // Only piece0 decides the result, so the order of the arguments matters when one of the pair
    // has the empty value.
    const PieceValue* value = piece0.PieceValue();
    return value ? PieceValue::GetNext(*value) : PieceValue(-1, -1);
}

}  // namespace Tierfall
