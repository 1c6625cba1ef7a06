// The shop's 3D preview: balls of the shooter's upcoming values in the skin in use, resting in a small tray off
// the board that a camera of its own draws into the shop screen; a new ball skin rebuilds them and blasts them.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "game/base/PieceValue.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Tierfall {

class Piece;
class PiecesManager;

class Shop3DScreen : public engine::Component {
public:
    // Set in the scene (before creation).
    engine::ObjRef<engine::Transform> _ballTransformTarget;  // where preview balls appear, their parent
    int _numBallsToSpawn = 3;
    float _explosionRadius = 3.0f;
    float _explosionForce = 400.0f;
    engine::ObjRef<engine::GameObject> _previewRoot;  // the tray and its camera, shown while the shop is

    // The values the preview shows (the shooter's upcoming ones) and the manager that makes shop balls.
    void Init(std::vector<PieceValue> upcomingValues, PiecesManager* piecesManager);
    void CreateBalls();
    // Every ball rebuilt in the skin now in use at the same place, then blasted from its own position.
    void UpdateBalls();
    void DestroyBalls();
    void Show(bool visible);
    const std::vector<engine::ObjRef<Piece>>& ShopPieces() const { return _shopPieces; }

private:
    std::vector<PieceValue> _values;
    engine::ObjRef<PiecesManager> _piecesManager;
    std::vector<engine::ObjRef<Piece>> _shopPieces;
};

}  // namespace Tierfall
