// The loader scene's boot component: waits for the registry to be ready, then brings in the game scene.
#pragma once

#include "engine/core/GameObject.h"
#include "game/frame/Scenes.h"

namespace Ostrel {

class ServiceLocator;

class App : public engine::Component {
public:
    SceneField initialScene;

    void SetLoaderCamera(engine::GameObject* camera) { _loaderCamera = camera; }
    bool GameLoaded() const { return _gameLoaded; }

    void Awake() override;
    void Update() override;

private:
    engine::Routine LoadGame();
    void OnGameLoaded();

    engine::ObjRef<engine::GameObject> _loaderCamera;
    bool _gameLoaded = false;
    engine::ObjRef<ServiceLocator> _serviceLocator;
};

}  // namespace Ostrel
