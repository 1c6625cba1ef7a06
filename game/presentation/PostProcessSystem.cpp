/*
 * Keeps a table from text id to camera post-process component and passes effect requests on to the
 * camera found there. The three effect methods go through Find, which turns an id without a camera
 * into a logged error, so they then do nothing or return null. GetCameraPostProcess is the silent
 * lookup for callers that can live with a missing camera. A camera has to be added under its id
 * before effects can be sent to it.
 */
#include "game/presentation/PostProcessSystem.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "game/presentation/CameraPostProcess.h"

namespace Tierfall {

// The static keeps the generation of the last world that was told, so repeated calls in one world
// log once and a new world logs again. With no world there is no message, but the answer is still
// false.
bool PostProcessSystem::EffectsAvailable() {
    const engine::Graphics* graphics = engine::Graphics::Current();
    if (graphics && !graphics->IsNull()) return true;
    static int toldWorld = 0;
    if (engine::World::Exists() && toldWorld != engine::World::Generation()) {
        toldWorld = engine::World::Generation();
        engine::Debug::Log("PostProcessSystem: no GPU renderer, screen effects are off");
    }
    return false;
}

void PostProcessSystem::AddCameraPostProcess(const std::string& cameraId, CameraPostProcess* cameraPostProcess) {
    // Adding under an id already in use replaces the earlier camera.
    _camerasPostProcess[cameraId] = cameraPostProcess;
}

void PostProcessSystem::RemoveCameraPostProcess(const std::string& cameraId) { _camerasPostProcess.erase(cameraId); }

CameraPostProcess* PostProcessSystem::GetCameraPostProcess(const std::string& cameraId) const {
    // Uses find rather than the index operator, which would insert an empty entry for an unknown
    // id and could not run in a const method.
    auto it = _camerasPostProcess.find(cameraId);
    return it == _camerasPostProcess.end() ? nullptr : it->second.Get();
}

CameraPostProcess* PostProcessSystem::Find(const std::string& cameraId, const char* operation) const {
    CameraPostProcess* found = GetCameraPostProcess(cameraId);
    // An id that is in the table but whose reference gives null is reported in the same way as an
    // unknown id.
    if (!found)
        engine::Debug::LogError(std::string("PostProcessSystem.") + operation + ": no camera registered as \"" +
                                cameraId + "\"");
    return found;
}

void PostProcessSystem::AddPostProcessEffect(const std::string& cameraId, std::shared_ptr<PostProcessEffect> effect) {
    if (CameraPostProcess* camera = Find(cameraId, "AddPostProcessEffect")) camera->AddEffect(std::move(effect));
}

void PostProcessSystem::RemovePostProcessEffect(const std::string& cameraId,
                                                const std::shared_ptr<PostProcessEffect>& effect) {
    if (CameraPostProcess* camera = Find(cameraId, "RemovePostProcessEffect")) camera->RemoveEffect(effect);
}

std::shared_ptr<engine::Texture2D> PostProcessSystem::GenerateTextureFromPostProcessEffect(
    const std::string& cameraId, PostProcessEffect& effect) {
    CameraPostProcess* camera = Find(cameraId, "GenerateTextureFromPostProcessEffect");
    return camera ? camera->GenerateTexture(effect) : nullptr;
}

}  // namespace Tierfall
