#include "game/boosters/Booster.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "game/base/Tags.h"
#include "game/board/Piece.h"
#include "game/board/PiecePhysics.h"
#include "game/board/render/PieceRenderer.h"
#include "game/shooter/Shooter.h"

namespace Tierfall {

void Booster::Start() {
    Piece* piece = _piece.Get();
    PiecePhysics* physics = piece ? piece->GetPiecePhysics() : nullptr;
    if (!physics || _subscription != 0) return;
    _subscription = physics->OnCollisionOther.Add(
        [self = engine::ObjRef<Booster>(this)](const engine::Collision& collision) {
            if (Booster* booster = self.Get()) booster->OnCollisionOther(collision);
        });
}

void Booster::OnDestroy() {
    Piece* piece = _piece.Get();
    if (PiecePhysics* physics = piece ? piece->GetPiecePhysics() : nullptr) physics->OnCollisionOther.Remove(_subscription);
    _subscription = 0;
}

void Booster::GoToDisappear() {
    // The booster's shrink is the ball's own disappear clip.
    Piece* piece = _piece.Get();
    if (PieceRenderer* renderer = piece ? piece->GetPieceRenderer() : nullptr) renderer->GoToDisappear();
}

void Booster::OnCollisionOther(const engine::Collision& collision) {
    const engine::GameObject* other = collision.gameObject;
    if (!other || !other->CompareTag(Tags::BORDER)) return;
    // Only a launched booster lets the row and the next ball come back; the one in the shooter has not worked yet.
    Piece* piece = _piece.Get();
    Shooter* shooter = _shooter.Get();
    if (!shooter || !piece || piece->IsInShooter() || !shooter->BoosterActive()) return;
    shooter->SetBoosterActive(false);
}

}  // namespace Tierfall
