/*
 * Swaps a ball's material while the debug switch is on and colours it by the sleep state of its
 * body. Each update compares the switch with the active flag and calls Activate or Deactivate on a
 * difference; the fixed update then only recolours. The ball's own material is held in
 * _pieceOriginalMaterial between the two calls.
 */
#include "game/board/behaviors/PieceSleepAlertBehavior.h"

#include "game/board/PiecePhysics.h"
#include "game/board/render/PieceRenderer.h"
#include "game/data/GameDebugSettings.h"
#include "game/data/GameSettings.h"
#include "game/frame/GameSettingsSystem.h"
#include "game/frame/ServiceLocator.h"

namespace Tierfall {

void PieceSleepAlertBehavior::OnInit() {
    _gameDebugSettings = Ostrel::ServiceLocator::GetSystem<Ostrel::GameSettingsSystem>();
    // A pooled ball got its value's material again before this; an alert of its last life is not restored.
    active = false;
    _pieceOriginalMaterial.reset();
}

const GameDebugSettings* PieceSleepAlertBehavior::DebugSettings() const {
    const Ostrel::GameSettingsSystem* system = _gameDebugSettings.Get();
    auto* settings = system ? dynamic_cast<GameSettings*>(system->Settings()) : nullptr;
    // Null when the system is gone or its settings are of another type; CheckActive takes that as
    // switched off.
    return settings ? &settings->GameDebugSettings() : nullptr;
}

void PieceSleepAlertBehavior::CheckActive() {
    const GameDebugSettings* debug = DebugSettings();
    const bool wanted = debug && debug->physicsSleepAlert;
    // Acts only on a change, so the saved material is not overwritten by the alert's on the next
    // update.
    if (wanted == active) return;
    if (wanted) Activate();
    else Deactivate();
}

void PieceSleepAlertBehavior::Activate() {
    active = true;
    PieceRenderer* renderer = GetPieceRenderer();
    if (!renderer) return;
    // Must be read before the swap below, or Deactivate would put the alert material back.
    _pieceOriginalMaterial = renderer->GetMaterial();
    if (_material) renderer->SetMaterial(_material);
}

void PieceSleepAlertBehavior::Deactivate() {
    active = false;
    PieceRenderer* renderer = GetPieceRenderer();
    if (renderer && _pieceOriginalMaterial) renderer->SetMaterial(_pieceOriginalMaterial);
    _pieceOriginalMaterial.reset();
}

void PieceSleepAlertBehavior::OnFixedUpdate() {
    if (!active) return;
    PieceRenderer* renderer = GetPieceRenderer();
    const PiecePhysics* physics = GetPiecePhysics();
    if (renderer && physics) renderer->SetColor(physics->IsSleeping() ? _sleepColor : _awakeColor);
}

}  // namespace Tierfall
