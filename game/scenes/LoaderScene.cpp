#include "game/scenes/LoaderScene.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/GameSettings.h"
#include "game/data/PersistenceDataSystem.h"
#include "game/data/PlayerData.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/HapticManager.h"
#include "game/feedback/ParticleTemplates.h"
#include "game/feedback/ParticlesManager.h"
#include "game/flow/LoaderController.h"
#include "game/frame/GameSettingsSystem.h"
#include "game/frame/MessengerSystem.h"
#include "game/frame/PlayerDataSystem.h"
#include "game/frame/PoolSystem.h"
#include "game/frame/ServiceLocator.h"
#include "game/frame/TimeSystem.h"
#include "game/platform/ads/PlatformManager.h"
#include "game/ui/LanguageFont.h"
#include "game/ui/LocalizedText.h"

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

// The loading screen: the game's name over the backdrop colour until the main scene replaces it.
void BuildLoadingScreen() {
    engine::GameObject* cameraObject = engine::GameObject::Create("LoaderCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetBackgroundColor({0.23f, 0.19f, 0.47f, 1.0f});
    engine::GameObject* canvasObject = engine::GameObject::Create("LoaderCanvas");
    canvasObject->AddComponent<engine::Canvas>();
    engine::GameObject* title = engine::CreateUiObject("Title", canvasObject);
    title->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {900.0f, 200.0f}, {0.0f, 0.0f});
    auto* text = title->AddComponent<engine::Text>();
    LocalizedText::Bind(text, "loader.title");
}
}  // namespace

void BuildLoaderScene(engine::Scene&) {
    LanguageFont::Follow();
    engine::GameObject* registry = engine::GameObject::Create("ServiceLocator");
    auto* locator = registry->AddComponent<Ostrel::ServiceLocator>();
    auto settings = std::make_shared<GameSettings>();
    settings->Load();
    settings->Init();
    AddListedSystem<Ostrel::GameSettingsSystem>(*locator)->SetSettings(settings);
    AddListedSystem<Ostrel::PlayerDataSystem>(*locator)->SetPlayerData(std::make_shared<PlayerData>());
    AddListedSystem<Ostrel::MessengerSystem>(*locator);
    AddListedSystem<Ostrel::PoolSystem>(*locator);
    AddListedSystem<TovPackages::TimerUtils::TimeSystem>(*locator);
    AddListedSystem<PersistenceDataSystem>(*locator);
    AddListedSystem<AudioManager>(*locator);
    AddListedSystem<HapticManager>(*locator);
    // The effect templates live under their manager, which outlasts the loader scene.
    ParticlesManager* particles = AddListedSystem<ParticlesManager>(*locator);
    ParticleTemplates::Fill(*particles, &particles->GetTransform());

    // The advertising facade keeps itself across scene loads.
    engine::GameObject::Create("PlatformManager")->AddComponent<PlatformManager>();

    BuildLoadingScreen();
    // The loader controller brings in the main scene once the loading screen has been up long enough; the
    // main scene's entry component tells the systems that the game is loaded.
    engine::GameObject::Create("LoaderController")->AddComponent<LoaderController>();
}

}  // namespace Tierfall
