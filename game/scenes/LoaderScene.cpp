#include "game/scenes/LoaderScene.h"

#include "engine/core/World.h"
#include "game/frame/App.h"
#include "game/frame/GameSettingsSystem.h"
#include "game/frame/MessengerSystem.h"
#include "game/frame/PoolSystem.h"
#include "game/frame/TimeSystem.h"
#include "game/frame/PlayerDataSystem.h"
#include "game/frame/ServiceLocator.h"
#include "game/data/GameSettings.h"
#include "game/data/PersistenceDataSystem.h"
#include "game/data/PlayerData.h"

namespace Tierfall {

namespace {
// What the editor's system list would hold: each system on its own child object, in tick order.
template <class T>
T* AddListedSystem(Ostrel::ServiceLocator& locator) {
    engine::GameObject* host = engine::GameObject::Create(engine::ShortTypeName<T>());
    host->GetTransform().SetParent(&locator.GetTransform());
    T* system = host->AddComponent<T>();
    locator.RegisterSystem(system);
    return system;
}
}  // namespace

void BuildLoaderScene(engine::Scene&) {
    engine::GameObject* registry = engine::GameObject::Create("ServiceLocator");
    auto* locator = registry->AddComponent<Ostrel::ServiceLocator>();
    auto settings = std::make_shared<GameSettings>();
    settings->Load();
    AddListedSystem<Ostrel::GameSettingsSystem>(*locator)->SetSettings(settings);
    AddListedSystem<Ostrel::PlayerDataSystem>(*locator)->SetPlayerData(std::make_shared<PlayerData>());
    AddListedSystem<Ostrel::MessengerSystem>(*locator);
    AddListedSystem<Ostrel::PoolSystem>(*locator);
    AddListedSystem<TovPackages::TimerUtils::TimeSystem>(*locator);
    AddListedSystem<PersistenceDataSystem>(*locator);

    engine::GameObject* loaderCamera = engine::GameObject::Create("LoaderCamera");
    engine::GameObject* boot = engine::GameObject::Create("App");
    auto* app = boot->AddComponent<Ostrel::App>();
    app->initialScene.m_SceneName = "TovMain";
    app->initialScene.m_ScenePath = "Scenes/TovMain.scene";
    app->SetLoaderCamera(loaderCamera);
}

}  // namespace Tierfall
