// Re-applies the tunable ball settings (air drag, magnet size, rotation limits) whenever the configuration
// changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "game/board/PiecesManager.h"

namespace Tierfall {

class GameSettings;
class PiecesManager;

class GameSettingsObserver : public engine::Component {
public:
    void SetPiecesManager(PiecesManager* piecesManager) { _piecesManager = piecesManager; }

    void Init();
    void OnDataChanged();

private:
    engine::ObjRef<PiecesManager> _piecesManager;
    GameSettings* _gameSettings = nullptr;  // owned by the settings system
};

}  // namespace Tierfall
