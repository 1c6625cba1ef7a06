/*
 * Fills the shop's tray with one ball per upcoming value and replaces the balls when the skin
 * changes. Init stores the values and the manager, clears the old balls, makes new ones and shows
 * the stage. The manager creates and destroys every ball; this class keeps just checked
 * references, so a ball that has gone is skipped.
 */
#include "game/screens/Shop3DScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/board/Piece.h"
#include "game/board/PiecePhysics.h"
#include "game/board/PiecesManager.h"

namespace Tierfall {

void Shop3DScreen::Init(std::vector<PieceValue> upcomingValues, PiecesManager* piecesManager) {
    _values = std::move(upcomingValues);
    _piecesManager = piecesManager;
    DestroyBalls();
    CreateBalls();
    Show(true);
}

void Shop3DScreen::CreateBalls() {
    PiecesManager* manager = _piecesManager.Get();
    engine::Transform* target = _ballTransformTarget.Get();
    if (!manager || !target) return;
    // Stops at the shorter of the wanted number and the values given. With 3 balls the x offsets
    // are -1.6, 0 and 1.6 and the heights 0, 0.6 and 1.2.
    for (int i = 0; i < _numBallsToSpawn && i < static_cast<int>(_values.size()); ++i) {
        // Side by side over the tray, so that they drop in and settle.
        const glm::vec3 at = target->Position() + glm::vec3((static_cast<float>(i) - (_numBallsToSpawn - 1) * 0.5f) * 1.6f,
                                                            0.6f * static_cast<float>(i), 0.0f);
        Piece* piece = manager->CreateShopPiece(_values[i], at);
        if (!piece) continue;
        piece->GetTransform().SetParent(target, true);
        _shopPieces.emplace_back(piece);
    }
}

void Shop3DScreen::UpdateBalls() {
    PiecesManager* manager = _piecesManager.Get();
    engine::Transform* target = _ballTransformTarget.Get();
    if (!manager) return;
    for (size_t i = _shopPieces.size(); i-- > 0;) {
        Piece* old = _shopPieces[i].Get();
        if (!old || !old->PieceValue()) continue;
        // Value and position are copied before the old ball is destroyed, because the new one is
        // made from them.
        const PieceValue value = *old->PieceValue();
        const glm::vec3 at = old->GetTransform().Position();
        manager->DestroyShopPiece(old);
        Piece* fresh = manager->CreateShopPiece(value, at);
        if (fresh && target) fresh->GetTransform().SetParent(target, true);
        // May be null if no ball could be made; the slot stays and later passes skip it.
        _shopPieces[i] = fresh;
    }
    // A second pass, so that all the new balls are in place before the first blast.
    for (const auto& ref : _shopPieces)
        if (Piece* piece = ref.Get())
            if (PiecePhysics* physics = piece->GetPiecePhysics())
                physics->AddExplosionForce(_explosionForce, piece->GetTransform().Position(), _explosionRadius);
}

void Shop3DScreen::DestroyBalls() {
    PiecesManager* manager = _piecesManager.Get();
    for (size_t i = _shopPieces.size(); i-- > 0;)
        if (Piece* piece = _shopPieces[i].Get(); piece && manager) manager->DestroyShopPiece(piece);
    _shopPieces.clear();
}

void Shop3DScreen::Show(bool visible) {
    if (engine::GameObject* root = _previewRoot.Get()) root->SetActive(visible);
}

}  // namespace Tierfall
