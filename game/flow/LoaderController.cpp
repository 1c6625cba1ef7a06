#include "game/flow/LoaderController.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/frame/Scenes.h"
#include "game/platform/ads/PlatformManager.h"

namespace Tierfall {

void LoaderController::Update() { _minTime -= engine::Time::DeltaTime(); }

void LoaderController::Start() { StartCoroutine(LoadRoutine()); }

engine::Routine LoaderController::LoadRoutine() {
    _load = engine::World::Current().Scenes().LoadSceneAsync(Ostrel::Scenes::TOV_MAIN, engine::LoadSceneMode::Single);
    if (!_load) co_return;
    _load->SetAllowSceneActivation(false);
    while (_load->Progress() < 0.9f) co_await engine::WaitForFixedUpdate{};
    auto sdkStarting = [] {
        PlatformManager* platform = PlatformManager::instance();
        return platform && !platform->sdkInit;
    };
    while (_minTime > 0.0f || sdkStarting()) co_await engine::WaitForFixedUpdate{};
    _load->SetAllowSceneActivation(true);
    engine::Debug::Log(std::string("Loader: scene \"") + Ostrel::Scenes::TOV_MAIN + "\" loaded and made active");
}

}  // namespace Tierfall
