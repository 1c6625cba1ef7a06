/*
 * Pushes the tuning values onto the pieces that exist at that moment, once at start and again on
 * each change notice. Init looks up the settings, hooks their change callback and runs the first
 * pass itself, so the pieces manager has to be set before it. OnDataChanged does the whole pass
 * and leaves early without a manager or settings.
 */
#include "game/flow/GameSettingsObserver.h"

#include "game/board/Piece.h"
#include "game/board/PieceLimitRotationBehavior.h"
#include "game/board/PiecePhysics.h"
#include "game/board/PiecesManager.h"
#include "game/board/merge/PieceMergeBehavior.h"
#include "game/data/GameSettings.h"
#include "game/frame/GameSettingsSystem.h"
#include "game/frame/ServiceLocator.h"

namespace Tierfall {

void GameSettingsObserver::Init() {
    auto* system = Ostrel::ServiceLocator::GetSystem<Ostrel::GameSettingsSystem>();
    _gameSettings = system ? dynamic_cast<GameSettings*>(system->Settings()) : nullptr;
    if (!_gameSettings) return;
    // The callback is kept by the settings object, which this component does not own, so it holds
    // an ObjRef and checks it instead of capturing a bare this.
    engine::ObjRef<GameSettingsObserver> self(this);
    _gameSettings->OnDataChangedCallback = [self] {
        if (GameSettingsObserver* observer = self.Get()) observer->OnDataChanged();
    };
    _gameSettings->Init();  // brings the derived settings up to date
    OnDataChanged();
}

void GameSettingsObserver::OnDataChanged() {
    PiecesManager* pieces = _piecesManager.Get();
    if (!pieces || !_gameSettings) return;
    const GameData& data = _gameSettings->GameData();
    for (const auto& ref : pieces->GetPieces())
        if (Piece* piece = ref.Get())
            if (PiecePhysics* physics = piece->GetPiecePhysics())
                physics->SetDrag(data.PhysicsData().airDrag, data.PhysicsData().airAngularDrag);
    for (PieceMergeBehavior* merge : pieces->GetPiecesBehaviors<PieceMergeBehavior>()) merge->SetSize(data.MergeData().magnetSize);
    for (PieceLimitRotationBehavior* limit : pieces->GetPiecesBehaviors<PieceLimitRotationBehavior>()) limit->Refresh();
}

}  // namespace Tierfall
