// The main scene's entry component: starts the settings observer, the gameplay driver and the game-flow
// machine, in that order, at its first frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "game/board/PiecesManager.h"
#include "game/flow/GameSettingsObserver.h"
#include "game/flow/IncrementalGameplay.h"
#include "game/frame/Fsm.h"
#include "game/level/LevelsManager.h"

namespace Ostrel {
class Fsm;
}

namespace Tierfall {

class GameSettingsObserver;
class IncrementalGameplay;
class LevelsManager;
class PiecesManager;

class CheeringSystem;
class ShortCuts;

class Main : public engine::Component {
public:
    // Scene wiring.
    void SetParts(Ostrel::Fsm* fsm, IncrementalGameplay* gameplay, GameSettingsObserver* observer,
                  LevelsManager* levelsManager, PiecesManager* piecesManager);
    void SetDebugTools(ShortCuts* shortCuts, CheeringSystem* cheeringSystem);

    void Awake() override;
    void Start() override;
    // Escape opens the settings screen over any play state, as the heads-up display's settings button does, and
    // closes it as its close button does. Pressed during a board change, it opens them once the next board starts.
    void Update() override;

private:
    engine::ObjRef<Ostrel::Fsm> _fsm;
    engine::ObjRef<IncrementalGameplay> _incrementalGameplay;
    engine::ObjRef<GameSettingsObserver> _gameSettingsUpdater;
    engine::ObjRef<LevelsManager> _levelsManager;
    engine::ObjRef<PiecesManager> _piecesManager;
    engine::ObjRef<ShortCuts> _shortCuts;
    engine::ObjRef<CheeringSystem> _cheeringSystem;
    bool _settingsAsked = false;  // Escape was pressed where the settings could not open yet
};

}  // namespace Tierfall
