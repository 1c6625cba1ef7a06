/*
 * Runs the auto-merge as nested coroutines on the booster's ball. SetPiecesInBoard must come
 * before the shot lands, since PerformAutoMerge pairs from that copy and the main routine ends by
 * calling the callback given there. CreateRaysRoutine starts a RayRoutine for each chosen ball and
 * waits until _runningRays is back to 0; AutoMergeRoutine then starts a SingleMergeRoutine for
 * each pair and waits until _mergePairs is empty. Balls are held as ObjRefs and looked up again
 * after a wait, because they can leave the board meanwhile.
 */
#include "game/boosters/BoosterAutoMergeBehavior.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "game/board/Piece.h"
#include "game/board/PieceLogic.h"
#include "game/board/PiecePhysics.h"
#include "game/board/render/PieceRenderer.h"
#include "game/boosters/AutoMergeTargetEffect.h"
#include "game/feedback/ParticlesManager.h"
#include "game/frame/ServiceLocator.h"

namespace Tierfall {

namespace {

using Type = ParticlesManager::EParticleType;

// White when the ball has no renderer, so the ray and the mark still get a colour.
glm::vec4 RayColorOf(const Piece& piece) {
    const PieceRenderer* renderer = piece.GetPieceRenderer();
    return renderer ? renderer->GetParticlesLogicColor() : glm::vec4(1.0f);
}

// Only an ACTING ball has its logic set to idle, so a ball that has moved on to another state
// keeps it; the physics goes idle either way. Null is accepted, because callers pass references
// that may have emptied.
void SetIdle(Piece* piece) {
    if (!piece) return;
    if (PieceLogic* logic = piece->GetPieceLogic(); logic && logic->IsActing()) logic->Idle();
    if (PiecePhysics* physics = piece->GetPiecePhysics()) physics->Idle();
}

}  // namespace

BoosterAutoMergeBehavior::BoosterAutoMergeBehavior()
    : _mergePosZAnimCurve(engine::AnimationCurve::Polyline({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}})) {}

void BoosterAutoMergeBehavior::SetTiming(const AutoMergeTimingData& t) {
    _timing = t;
    // The negated test also catches NaN, along with zero and negative speeds.
    if (!(_timing._mergeSpeed > 0.0f)) _timing._mergeSpeed = 20.0f;
}

void BoosterAutoMergeBehavior::SetPiecesInBoard(const std::vector<engine::ObjRef<Piece>>& piecesInBoard,
                                                int shooterStartOrder, int shooterEndOrder,
                                                FinishCallback finishCallback) {
    // OnInit does not clear this list, the range or the callback: they stay until the next call
    // here.
    _piecesInBoard = piecesInBoard;
    _shooterStartOrder = shooterStartOrder;
    _shooterEndOrder = shooterEndOrder;
    _finishCallback = std::move(finishCallback);
}

void BoosterAutoMergeBehavior::OnInit() {
    _particlesManager = Ostrel::ServiceLocator::GetSystem<ParticlesManager>();
    // A pooled booster starts every life afresh.
    _performed = false;
    _mergePairs.clear();
    _rays.clear();
    _targetsEffect.clear();
    _runningRays = 0;
}

void BoosterAutoMergeBehavior::OnPieceStateChanged() {
    if (_performed || !_pieceLogic || !_pieceLogic->IsIdle()) return;
    // Only a launched booster works: its first contact after the shot turns it idle.
    if (_pieceLogic->LastState() != PieceLogic::States::FALLING_AFTER_SHOOT) return;
    PerformAutoMerge();
}

void BoosterAutoMergeBehavior::PerformAutoMerge() {
    if (_performed) return;
    _performed = true;
    // Done before the routine starts, so the chosen balls are already ACTING when the first ray is
    // drawn.
    CalculateMergePairs();
    // It stays where it landed.
    if (PiecePhysics* physics = GetPiecePhysics()) {
        physics->ResetVelocity();
        physics->SetIsKinematic(true);
    }
    _routine = StartCoroutine(PerformAutoMergeBoosterRoutine());
}

// Scans the whole list once per tier, both ends of the range included, and pairs neighbours: five
// free balls A to E of one tier give (A,B) and (C,D), and E is left alone. A range whose start is
// above its end gives no pairs.
void BoosterAutoMergeBehavior::CalculateMergePairs() {
    _mergePairs.clear();
    std::vector<Piece*> tier;
    for (int i = _shooterStartOrder; i <= _shooterEndOrder; ++i) {
        tier.clear();
        for (const auto& ref : _piecesInBoard) {
            Piece* piece = ref.Get();
            if (!piece || piece->IsInShooter() || piece->IsBooster() || !piece->PieceValue()) continue;
            // Only balls at rest or still falling after their shot are free to be taken.
            const PieceLogic::States state = piece->CurrentState();
            if (state != PieceLogic::States::IDLE && state != PieceLogic::States::FALLING_AFTER_SHOOT) continue;
            if (piece->PieceValue()->GetTierGlobal() == i) tier.push_back(piece);
        }
        // Comparing k + 1 avoids size() - 1, which would wrap to a huge unsigned number for an
        // empty tier.
        for (size_t k = 0; k + 1 < tier.size(); k += 2) {
            for (Piece* chosen : {tier[k], tier[k + 1]})
                if (PieceLogic* logic = chosen->GetPieceLogic()) logic->Act();
            _mergePairs.push_back({tier[k], tier[k + 1]});
        }
    }
}

glm::vec3 BoosterAutoMergeBehavior::Origin() const { return GetTransform().Position(); }

// The pulls start only after the last ray has gone. With no pairs, both inner routines end without
// waiting and the ball is handed back straight away.
engine::Routine BoosterAutoMergeBehavior::PerformAutoMergeBoosterRoutine() {
    Piece* booster = GetComponent<Piece>();
    if (PieceRenderer* renderer = booster ? booster->GetPieceRenderer() : nullptr) renderer->AutomergeBehavior();
    if (ParticlesManager* particles = _particlesManager.Get())
        particles->SpawnParticle(Type::LIGHTNING_BREAK, Origin(), 5.0f);
    co_await CreateRaysRoutine();
    co_await AutoMergeRoutine();
    booster = GetComponent<Piece>();
    if (booster && _finishCallback) {
        // The callback sends this ball back to its pool: nothing of this routine may run after it.
        FinishCallback finish = _finishCallback;
        // Called through a local copy, so replacing _finishCallback during the call cannot destroy
        // the function that is running.
        finish(*booster);
    }
}

engine::Routine BoosterAutoMergeBehavior::CreateRaysRoutine() {
    // The counter is tested before it is lowered: three pairs give n = 2, 1, 0 and an empty list
    // gives no pass. The index is checked again after each wait because Abandon can empty the list
    // in between.
    for (size_t n = _mergePairs.size(); n-- > 0;) {
        co_await engine::WaitForSeconds{n == 0 ? _timing._rayFirstTime : _timing._rayBetweenTime};
        if (n >= _mergePairs.size()) continue;
        StartCoroutine(RayRoutine(_mergePairs[n].pieceOrigin));
        co_await engine::WaitForSeconds{_timing._rayBetweenTime};
        if (n >= _mergePairs.size()) continue;
        StartCoroutine(RayRoutine(_mergePairs[n].pieceTarget));
    }
    while (_runningRays > 0) co_await engine::NextFrame{};
}

// Grows the ray from 0 to 1, marks the ball once the ray has reached it, holds, then shrinks it to
// 0. If no beam could be made, the waits still run and the mark is still tried, so the timing
// stays the same.
engine::Routine BoosterAutoMergeBehavior::RayRoutine(engine::ObjRef<Piece> pieceTarget) {
    Piece* target = pieceTarget.Get();
    if (!target) co_return;
    // Raised only after the early return above, so each increment is matched by the decrement at
    // the end; CreateRaysRoutine waits for that balance.
    ++_runningRays;
    MergeRay* ray = CreateRay(*target);
    // Finds the ray by its ball on every update instead of keeping the pointer from CreateRay:
    // other rays are added to and erased from the vector meanwhile, which moves its elements.
    auto update = [&](float size) {
        for (MergeRay& r : _rays)
            if (r.TargetPiece() == pieceTarget.Get()) r.UpdateRay(Origin(), size, static_cast<float>(engine::Time::CurrentTime()));
    };
    float t = 0.0f;
    if (ray) update(0.0f);
    while (t < _timing._rayGrowTime) {
        co_await engine::NextFrame{};
        t += engine::Time::DeltaTime();
        update(_timing._rayGrowTime > 0.0f ? std::clamp(t / _timing._rayGrowTime, 0.0f, 1.0f) : 1.0f);
    }
    if (Piece* marked = pieceTarget.Get()) CreateTargetEffect(*marked);
    t = 0.0f;
    while (t < _timing._rayWaitTime) {
        co_await engine::NextFrame{};
        t += engine::Time::DeltaTime();
        update(1.0f);
    }
    t = 0.0f;
    while (t < _timing._rayDecreaseTime) {
        co_await engine::NextFrame{};
        t += engine::Time::DeltaTime();
        update(1.0f - (_timing._rayDecreaseTime > 0.0f ? std::clamp(t / _timing._rayDecreaseTime, 0.0f, 1.0f) : 1.0f));
    }
    DestroyRay(pieceTarget.Get());
    --_runningRays;
}

MergeRay* BoosterAutoMergeBehavior::CreateRay(Piece& targetPiece) {
    ParticlesManager* particles = _particlesManager.Get();
    engine::GameObject* fx = particles ? particles->SpawnParticle(Type::LIGHTNING_BEAM, &GetTransform(), 0.0f) : nullptr;
    if (!fx) return nullptr;
    auto* line = fx->GetComponentInChildren<engine::LineRenderer>();
    if (!line) {
        // A beam template without its line gets one, once per pooled copy.
        line = fx->AddComponent<engine::LineRenderer>();
        line->SetWidth(0.16f, 0.08f);
    }
    _rays.emplace_back(&targetPiece, line, RayColorOf(targetPiece));
    _rays.back()._effect = fx;
    // Valid only until _rays next changes; use it at once and do not store it.
    return &_rays.back();
}

void BoosterAutoMergeBehavior::DestroyRay(Piece* targetPiece) {
    for (auto it = _rays.begin(); it != _rays.end(); ++it) {
        // A ray whose ball went away is matched by its empty target.
        if (it->TargetPiece() != targetPiece) continue;
        if (ParticlesManager* particles = _particlesManager.Get(); particles && it->_effect)
            particles->RemoveParticle(it->_effect.Get(), 0.0f);
        _rays.erase(it);
        // The erase has invalidated the iterator, so the loop must stop here. Each call removes
        // one ray at most.
        return;
    }
}

void BoosterAutoMergeBehavior::CreateTargetEffect(Piece& piece) {
    ParticlesManager* particles = _particlesManager.Get();
    engine::GameObject* fx =
        particles ? particles->SpawnParticle(Type::LIGHTNING_PIECE, &piece.GetTransform(), 0.0f) : nullptr;
    if (!fx) return;
    auto* effect = fx->GetComponent<AutoMergeTargetEffect>();
    if (!effect) effect = fx->AddComponent<AutoMergeTargetEffect>();
    const PieceRenderer* renderer = piece.GetPieceRenderer();
    const engine::MeshFilter* mesh = renderer ? renderer->Mesh() : nullptr;
    effect->Init(mesh ? mesh->GetMesh() : nullptr, RayColorOf(piece), piece.GetTransform().Position() - Origin());
    if (PieceRenderer* look = piece.GetPieceRenderer()) look->AutomergeBehavior();
    // An earlier mark of the same ball goes back first; overwriting its map entry would lose the
    // only reference kept to it here.
    DestroyTargetEffect(&piece);
    _targetsEffect[&piece] = fx;
}

void BoosterAutoMergeBehavior::DestroyTargetEffect(Piece* piece) {
    auto it = _targetsEffect.find(piece);
    if (it == _targetsEffect.end()) return;
    if (ParticlesManager* particles = _particlesManager.Get(); particles && it->second)
        particles->RemoveParticle(it->second.Get(), 0.0f);
    _targetsEffect.erase(it);
}

engine::Routine BoosterAutoMergeBehavior::AutoMergeRoutine() {
    for (size_t n = _mergePairs.size(); n-- > 0;) {
        // Going from the last pair down keeps the indices right: finished pairs are erased from
        // the positions already passed, so the pairs still to start do not shift.
        if (n < _mergePairs.size()) StartCoroutine(SingleMergeRoutine(_mergePairs[n], _timing._mergeSpeed));
        co_await engine::WaitForSeconds{_timing._mergeBetweenTime};
    }
    while (!_mergePairs.empty()) co_await engine::NextFrame{};
}

// Matches by the two balls, since a pair's index changes as others are erased.
void BoosterAutoMergeBehavior::RemovePair(const MergePair& pair) {
    auto it = std::find_if(_mergePairs.begin(), _mergePairs.end(), [&](const MergePair& p) {
        return p.pieceOrigin == pair.pieceOrigin && p.pieceTarget == pair.pieceTarget;
    });
    if (it != _mergePairs.end()) _mergePairs.erase(it);
}

// Takes the pair by value, because its entry in _mergePairs can move or go during the pull. Every
// way out must call RemovePair, or AutoMergeRoutine would wait forever.
engine::Routine BoosterAutoMergeBehavior::SingleMergeRoutine(MergePair mergePair, float speed) {
    Piece* moving = mergePair.pieceOrigin.Get();
    Piece* target = mergePair.pieceTarget.Get();
    if (!moving || !target) {
        // A ball of the pair left the board meanwhile: the other is free again.
        DestroyTargetEffect(moving);
        DestroyTargetEffect(target);
        SetIdle(moving);
        SetIdle(target);
        RemovePair(mergePair);
        co_return;
    }
    if (PiecePhysics* physics = moving->GetPiecePhysics()) {
        // With collisions on, the pulled ball would push the balls in its path.
        physics->EnableCollisions(false);
        physics->ResetVelocity();
        physics->SetIsKinematic(true);
    }
    const glm::vec3 start = moving->GetTransform().Position();
    glm::vec3 end = target->GetTransform().Position();
    // Fixed from the distance at the start: 4 units at speed 20 take 0.2 s, even if the target
    // moves. Balls already on the same spot give 0, which skips the loop and its division.
    const float duration = speed > 0.0f ? glm::distance(start, end) / speed : 0.0f;
    float t = 0.0f;
    while (t < duration) {
        co_await engine::NextFrame{};
        moving = mergePair.pieceOrigin.Get();
        target = mergePair.pieceTarget.Get();
        if (!moving || !target) break;
        // Read again each frame, so the pull ends on the target even when it has moved.
        end = target->GetTransform().Position();
        t += engine::Time::DeltaTime();
        const float f = std::min(t / duration, 1.0f);
        const glm::vec3 at = start + (end - start) * (f * 0.99f);
        // Comes down to start.z minus the curve value: with the default curve the ball is 0.5
        // nearer at f = 0.25, 1 nearer at f = 0.5 and back at start.z at f = 1.
        const float z = start.z + (start.z - 1.0f - start.z) * _mergePosZAnimCurve.Evaluate(f);
        moving->GetTransform().SetPosition({at.x, at.y, z});
    }
    moving = mergePair.pieceOrigin.Get();
    target = mergePair.pieceTarget.Get();
    // The loop covers only 99% of the way; this closes the rest and also takes over the target's
    // depth.
    if (moving && target) moving->GetTransform().SetPosition(target->GetTransform().Position());
    DestroyTargetEffect(moving);
    DestroyTargetEffect(target);
    // Free again, and lying on each other: the merge system merges them at its next step.
    if (moving)
        if (PiecePhysics* physics = moving->GetPiecePhysics()) physics->EnableCollisions(true);
    SetIdle(moving);
    SetIdle(target);
    RemovePair(mergePair);
}

void BoosterAutoMergeBehavior::OnDisable() { Abandon(); }

// Effects go back to the particles manager before the containers are cleared, since these hold the
// references needed for it. _performed stays set, so the booster cannot start again before the
// next OnInit.
void BoosterAutoMergeBehavior::Abandon() {
    ParticlesManager* particles = _particlesManager.Get();
    for (MergeRay& ray : _rays)
        if (particles && ray._effect) particles->RemoveParticle(ray._effect.Get(), 0.0f);
    _rays.clear();
    for (auto& [piece, fx] : _targetsEffect)
        if (particles && fx) particles->RemoveParticle(fx.Get(), 0.0f);
    _targetsEffect.clear();
    for (const MergePair& pair : _mergePairs) {
        SetIdle(pair.pieceOrigin.Get());
        SetIdle(pair.pieceTarget.Get());
        // Only the origin ball of a pair has its collisions switched off by the pull, so only that
        // one needs them back.
        if (Piece* moving = pair.pieceOrigin.Get())
            if (PiecePhysics* physics = moving->GetPiecePhysics()) physics->EnableCollisions(true);
    }
    _mergePairs.clear();
    _runningRays = 0;
}

}  // namespace Tierfall
