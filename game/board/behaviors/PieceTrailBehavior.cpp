#include "game/board/behaviors/PieceTrailBehavior.h"

#include "engine/core/GameObject.h"
#include "game/board/IBoosterPiece.h"
#include "game/board/PieceLogic.h"
#include "game/board/PiecePhysics.h"
#include "game/board/render/PieceRenderer.h"

namespace Tierfall {

void PieceTrailBehavior::OnInit() {
    _isBooster = GetGameObject().GetComponentInParent<IBoosterPiece>() != nullptr;
    _updateIfIsNeeded = false;
    engine::TrailRenderer* trail = _trailRenderer.Get();
    if (!trail) return;
    // An ordinary ball keeps the template's colours for the life of its pooled object; a booster's trail is
    // recoloured by the booster, so it is read again each time.
    if (!_colorKeysInitialized || _isBooster) {
        _colorKeys = trail->ColorGradient().ColorKeys();
        _colorKeysInitialized = true;
    }
    // A pooled object comes back without the streak of its last life.
    trail->SetEmitting(false);
    trail->Clear();
    _isVisible = false;
}

void PieceTrailBehavior::OnPieceStateChanged() {
    if (!_pieceLogic) return;
    const PieceLogic::States state = _pieceLogic->CurrentState();
    if ((state == PieceLogic::States::IN_SHOOTER || state == PieceLogic::States::IN_SHOP) && !_isBooster) {
        _updateIfIsNeeded = false;
        InitTrail();
        // A ball slid along the shooter's lane would leave a flat band behind it: its streak starts with the drop.
        UpdateTrailVisible(state == PieceLogic::States::IN_SHOP);
    } else if (state == PieceLogic::States::FALLING_AFTER_SHOOT && !_isBooster) {
        UpdateTrailVisible(true);
    } else if (_pieceLogic->WasFalling()) {
        _updateIfIsNeeded = true;
        UpdateTrailVisible(false);
    }
}

void PieceTrailBehavior::OnUpdate() {
    if (!_updateIfIsNeeded) return;
    const PiecePhysics* physics = GetPiecePhysics();
    UpdateTrailVisible(physics && physics->IsVelocityBiggerThan(_trailPieceVelocity));
}

void PieceTrailBehavior::InitTrail() {
    engine::TrailRenderer* trail = _trailRenderer.Get();
    if (!trail) return;
    const PieceRenderer* renderer = GetPieceRenderer();
    const glm::vec3 tint = renderer ? glm::vec3(renderer->GetParticlesColor()) : glm::vec3(1.0f);
    _colorKeysTemp.clear();
    for (const engine::GradientColorKey& key : _colorKeys) _colorKeysTemp.push_back({key.color * tint, key.time});
    trail->SetWidthMultiplier(GetTransform().LossyScale().x);
    trail->SetColorGradient(engine::Gradient(_colorKeysTemp, trail->ColorGradient().AlphaKeys()));
}

void PieceTrailBehavior::UpdateTrailVisible(bool visible) {
    if (visible == _isVisible) return;
    _isVisible = visible;
    if (engine::TrailRenderer* trail = _trailRenderer.Get()) trail->SetEmitting(visible);
}

}  // namespace Tierfall
