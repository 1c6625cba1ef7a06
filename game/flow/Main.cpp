/*
 * Brings the main scene up in a fixed order and handles the Escape key each frame. The wired parts
 * are held as references and checked before use, so a scene may leave some out. An Escape press
 * becomes a request that the top flow state can grant, postpone or drop.
 */
#include "game/flow/Main.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/data/PlayerData.h"
#include "game/debug/ShortCuts.h"
#include "game/flow/GameFlowState.h"
#include "game/flow/GameSettingsObserver.h"
#include "game/flow/GameSettingsScreenState.h"
#include "game/flow/IncrementalGameplay.h"
#include "game/frame/Fsm.h"
#include "game/frame/MessengerSystem.h"
#include "game/frame/ServiceLocator.h"
#include "game/platform/ads/PlatformManager.h"

namespace Tierfall {

// Start reads these references, so the wiring has to be done before it runs.
void Main::SetParts(Ostrel::Fsm* fsm, IncrementalGameplay* gameplay, GameSettingsObserver* observer,
                    LevelsManager* levelsManager, PiecesManager* piecesManager) {
    _fsm = fsm;
    _incrementalGameplay = gameplay;
    _gameSettingsUpdater = observer;
    _levelsManager = levelsManager;
    _piecesManager = piecesManager;
}

void Main::SetDebugTools(ShortCuts* shortCuts, CheeringSystem* cheeringSystem) {
    _shortCuts = shortCuts;
    _cheeringSystem = cheeringSystem;
}

void Main::Awake() {
    engine::Application::SetTargetFrameRate(60);
    if (PlatformManager* platform = PlatformManager::instance()) platform->ShowBanner();
}

void Main::Start() {
    if (GameSettingsObserver* observer = _gameSettingsUpdater.Get()) observer->Init();
    IncrementalGameplay* gameplay = _incrementalGameplay.Get();
    if (gameplay) gameplay->Init();
    // Player data is fetched after the gameplay's Init and set up before the flow machine starts,
    // because states read it when they are entered.
    PlayerData* player = gameplay ? gameplay->GetPlayerData() : nullptr;
    if (player) player->InitSystems(Ostrel::ServiceLocator::GetSystem<Ostrel::MessengerSystem>());
    if (ShortCuts* shortCuts = _shortCuts.Get())
        shortCuts->Init(player, _levelsManager.Get(), _piecesManager.Get(), _cheeringSystem.Get());
    if (Ostrel::Fsm* fsm = _fsm.Get()) fsm->StartFsm();
    // The locator is asked for only while it is alive. The notice comes last, after the flow
    // machine has started.
    if (Ostrel::ServiceLocator* locator = Ostrel::ServiceLocator::IsAlive() ? Ostrel::ServiceLocator::Instance() : nullptr) {
        locator->OnGameLoaded();
        engine::Debug::Log("Main: systems told that the game is loaded");
    }
}

void Main::Update() {
    Ostrel::Fsm* fsm = _fsm.Get();
    IncrementalGameplay* gameplay = _incrementalGameplay.Get();
    if (!fsm || !gameplay) return;
    Ostrel::FsmState* top = fsm->CurrentState();
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        // With the settings on top, Escape goes to that screen as a step back, and any pending
        // request is dropped.
        if (auto* settings = dynamic_cast<GameSettingsScreenState*>(top)) {
            settings->StepBack();
            _settingsAsked = false;
            return;
        }
        // Pressed again before a board change lets the settings open, it takes the request back.
        _settingsAsked = !_settingsAsked;
    }
    if (!_settingsAsked) return;
    const auto* state = dynamic_cast<const GameFlowState*>(top);
    // A top state that is not a GameFlowState, or no state at all, counts as Never.
    const SettingsAccess access = state ? state->AccessToSettings() : SettingsAccess::Never;
    // The request stays pending here. Pressed during a board transition, it is kept from frame to
    // frame until the start state answers Now.
    if (access == SettingsAccess::AfterThisState) return;
    // Cleared for Now and Never alike, so one press opens the settings at most once and a refused
    // press is not kept for later.
    _settingsAsked = false;
    if (access == SettingsAccess::Now) gameplay->OnSettings();
}

}  // namespace Tierfall
