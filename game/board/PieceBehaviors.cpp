/*
 * Drives a ball's behaviours from one list, in list order, handing each the same id, logic,
 * renderer and physics. Init stores those parts and initialises the behaviours already listed;
 * Update does nothing until that has happened. Collisions, frame updates and physics steps then go
 * to the behaviours that are active. A behaviour may add or remove others while it is being
 * called, so the loops go by index and test each entry again.
 */
#include "game/board/PieceBehaviors.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/board/PiecePhysics.h"
#include "game/board/render/PieceRenderer.h"

namespace Tierfall {

void PieceBehaviors::Init(int32_t pieceId, std::shared_ptr<PieceLogic> pieceLogic, PieceRenderer* pieceRenderer,
                          PiecePhysics* piecePhysics) {
    _pieceId = pieceId;
    _pieceLogic = std::move(pieceLogic);
    _pieceRenderer = pieceRenderer;
    _piecePhysics = piecePhysics;
    // Starting from the present state keeps the first Update from reporting a change that took
    // place before Init.
    _lastFrameState = _pieceLogic ? _pieceLogic->CurrentState() : PieceLogic::States::IDLE;
    // By index: a behaviour's OnInit may add another one, which then runs its own OnInit once.
    for (size_t i = 0; i < _behaviors.size(); ++i)
        if (PieceBehavior* behavior = _behaviors[i].Get())
            behavior->Init(_pieceId, _pieceLogic, _pieceRenderer.Get(), _piecePhysics.Get());
    _init = true;
}

bool PieceBehaviors::Contains(const std::vector<engine::ObjRef<PieceBehavior>>& list, const PieceBehavior* behavior) {
    return std::any_of(list.begin(), list.end(), [&](const auto& ref) { return ref.Get() == behavior; });
}

void PieceBehaviors::AddPieceBehavior(PieceBehavior* pieceBehavior) {
    if (!pieceBehavior || Contains(_behaviors, pieceBehavior)) return;
    // Init comes before the append, so the loops cannot reach the behaviour until it has been
    // handed its parts.
    pieceBehavior->Init(_pieceId, _pieceLogic, _pieceRenderer.Get(), _piecePhysics.Get());
    _behaviors.emplace_back(pieceBehavior);
    if (pieceBehavior->PersistanceBehavior()) _persistanceBehaviors.emplace_back(pieceBehavior);
}

void PieceBehaviors::RemovePieceBehavior(PieceBehavior* pieceBehavior) {
    if (!pieceBehavior) return;
    auto it = std::find_if(_behaviors.begin(), _behaviors.end(), [&](const auto& ref) { return ref.Get() == pieceBehavior; });
    if (it == _behaviors.end()) return;
    // Unlisted before it is destroyed, so nothing that runs during the destruction can find it
    // through this list.
    _behaviors.erase(it);
    engine::Destroy(pieceBehavior);
}

void PieceBehaviors::RemoveBehaviorsIfNeeded() {
    const PieceBehavior::RemoveBehaviorCallback remove = [this](PieceBehavior& behavior) {
        RemovePieceBehavior(&behavior);
    };
    // Going backwards, a removal shifts only entries already visited: with four entries, removing
    // index 2 moves the old index 3 down to 2, and the walk goes on at 1.
    for (size_t i = _behaviors.size(); i-- > 0;) {
        if (i >= _behaviors.size()) continue;  // an earlier callback removed more than itself
        PieceBehavior* behavior = _behaviors[i].Get();
        if (!behavior) continue;
        behavior->RemoveBehavior(remove);
        // The callback may have destroyed the behaviour, so from here on its pointer is compared
        // but not dereferenced.
        std::erase_if(_persistanceBehaviors, [&](const auto& ref) { return ref.Get() == behavior || !ref; });
    }
    // Entries whose component is already gone would only be skipped forever.
    std::erase_if(_behaviors, [](const auto& ref) { return !ref; });
}

void PieceBehaviors::OnCollision(const engine::Collision& collision) {
    for (size_t i = 0; i < _behaviors.size(); ++i)
        if (PieceBehavior* behavior = _behaviors[i].Get(); behavior && behavior->IsActive())
            behavior->Collision(collision);
}

void PieceBehaviors::Update() {
    if (!_init) return;
    // Read once before the loop, so all behaviours of this frame get the same answer about a
    // change.
    const PieceLogic::States current = _pieceLogic ? _pieceLogic->CurrentState() : PieceLogic::States::IDLE;
    const bool changed = current != _lastFrameState;
    for (size_t i = 0; i < _behaviors.size(); ++i) {
        PieceBehavior* behavior = _behaviors[i].Get();
        if (!behavior || !behavior->IsActive()) continue;
        // The change is announced before the update, so a behaviour can adapt to the new state
        // first.
        if (changed) behavior->PieceStateChanged();
        behavior->UpdateBehavior();
    }
    _lastFrameState = _pieceLogic ? _pieceLogic->CurrentState() : PieceLogic::States::IDLE;
}

void PieceBehaviors::FixedUpdate() {
    for (size_t i = 0; i < _behaviors.size(); ++i)
        if (PieceBehavior* behavior = _behaviors[i].Get(); behavior && behavior->IsActive())
            behavior->FixedUpdateBehavior();
}

}  // namespace Tierfall
