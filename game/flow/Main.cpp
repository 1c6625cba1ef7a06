#include "game/flow/Main.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/data/PlayerData.h"
#include "game/flow/GameSettingsObserver.h"
#include "game/flow/IncrementalGameplay.h"
#include "game/frame/Fsm.h"
#include "game/frame/MessengerSystem.h"
#include "game/frame/ServiceLocator.h"
#include "game/platform/ads/PlatformManager.h"

namespace Tierfall {

void Main::SetParts(Ostrel::Fsm* fsm, IncrementalGameplay* gameplay, GameSettingsObserver* observer,
                    LevelsManager* levelsManager, PiecesManager* piecesManager) {
    _fsm = fsm;
    _incrementalGameplay = gameplay;
    _gameSettingsUpdater = observer;
    _levelsManager = levelsManager;
    _piecesManager = piecesManager;
}

void Main::Awake() {
    engine::Application::SetTargetFrameRate(60);
    if (PlatformManager* platform = PlatformManager::instance()) platform->ShowBanner();
}

void Main::Start() {
    if (GameSettingsObserver* observer = _gameSettingsUpdater.Get()) observer->Init();
    IncrementalGameplay* gameplay = _incrementalGameplay.Get();
    if (gameplay) gameplay->Init();
    if (PlayerData* player = gameplay ? gameplay->GetPlayerData() : nullptr)
        player->InitSystems(Ostrel::ServiceLocator::GetSystem<Ostrel::MessengerSystem>());
    if (Ostrel::Fsm* fsm = _fsm.Get()) fsm->StartFsm();
    if (Ostrel::ServiceLocator* locator = Ostrel::ServiceLocator::IsAlive() ? Ostrel::ServiceLocator::Instance() : nullptr) {
        locator->OnGameLoaded();
        engine::Debug::Log("Main: systems told that the game is loaded");
    }
}

void Main::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    IncrementalGameplay* gameplay = _incrementalGameplay.Get();
    if (gameplay && gameplay->IsInGameplayState()) gameplay->OnSettings();
}

}  // namespace Tierfall
