/*
 * Carries the boot from the loader scene to the game scene. Update polls the locator and, once it
 * is ready, starts LoadGame a single time; that coroutine loads the scene beside the loader, makes
 * it active and ends in OnGameLoaded, which tells the locator and switches the loader camera off.
 */
#include "game/frame/App.h"

#include <filesystem>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/frame/ServiceLocator.h"

namespace Ostrel {

void App::Awake() {
    engine::Application::SetTargetFrameRate(60);
    _serviceLocator = ServiceLocator::Instance();
}

void App::Update() {
    ServiceLocator* locator = _serviceLocator.Get();
    if (!_gameLoaded && locator && locator->IsReady()) {
        // Set before the coroutine starts, so the next Update cannot start a second load;
        // GameLoaded() is therefore true while loading is still under way.
        _gameLoaded = true;
        StartCoroutine(LoadGame());
    }
}

engine::Routine App::LoadGame() {
    engine::SceneManager& scenes = engine::World::Current().Scenes();
    // The scene is named by its file name without the extension.
    const std::string name = std::filesystem::path(initialScene.SceneName()).stem().string();
    // With more than one scene open nothing is loaded, and the named scene must already be among
    // them.
    if (scenes.SceneCount() == 1) {
        if (!scenes.GetSceneByName(name)) {
            scenes.LoadScene(name, engine::LoadSceneMode::Additive);
            engine::Debug::Log("App: scene \"" + name + "\" loaded");
        }
        co_await engine::NextFrame{};
    }
    if (scenes.SetActiveScene(scenes.GetSceneByName(name))) {
        engine::Debug::Log("App: scene \"" + name + "\" made active");
    } else {
        engine::Debug::LogError("App: scene \"" + name + "\" is not loaded and cannot be made active");
    }
    OnGameLoaded();
}

void App::OnGameLoaded() {
    if (ServiceLocator* locator = _serviceLocator.Get()) {
        locator->OnGameLoaded();
        engine::Debug::Log("App: systems told that the game is loaded");
    }
    if (engine::GameObject* camera = _loaderCamera.Get()) camera->SetActive(false);
}

}  // namespace Ostrel
