/*
 * Loads the main scene in the background and holds it back until the minimum time has run out and
 * the platform manager, if there is one, has its SDK started. Update counts the time down while
 * the coroutine polls it.
 */
#include "game/flow/LoaderController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/frame/Scenes.h"
#include "game/platform/ads/PlatformManager.h"

namespace Tierfall {

void LoaderController::Update() { _minTime -= engine::Time::DeltaTime(); }

float LoaderController::Progress() const {
    const float timeShare = _fullMinTime > 0.0f ? 1.0f - _minTime / _fullMinTime : 1.0f;
    // The scene holds at 0.9 until it may come in.
    const float loadShare = _load ? std::min(_load->Progress() / 0.9f, 1.0f) : 0.0f;
    // With 0.5 of 2 seconds left the time share is 0.75; a load at 0.45 gives 0.5, so the bar
    // shows 0.5. The clamp matters because _minTime keeps falling below zero.
    return std::clamp(std::min(timeShare, loadShare), 0.0f, 1.0f);
}

void LoaderController::Start() { StartCoroutine(LoadRoutine()); }

engine::Routine LoaderController::LoadRoutine() {
    _load = engine::World::Current().Scenes().LoadSceneAsync(Ostrel::Scenes::TOV_MAIN, engine::LoadSceneMode::Single);
    if (!_load) co_return;
    // Must come before the waits, or the scene could come in as soon as it is loaded.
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
