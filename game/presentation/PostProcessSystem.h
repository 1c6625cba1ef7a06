// Knows every camera that can take screen effects, by a text id ("Main" for the game camera).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/ObjRef.h"
#include "game/frame/System.h"

namespace engine {
class Texture2D;
}

namespace Tierfall {

class CameraPostProcess;
class PostProcessEffect;

class PostProcessSystem : public Ostrel::System {
public:
    void AddCameraPostProcess(const std::string& cameraId, CameraPostProcess* cameraPostProcess);
    void RemoveCameraPostProcess(const std::string& cameraId);
    CameraPostProcess* GetCameraPostProcess(const std::string& cameraId) const;

    // An id that is not registered is logged and changes nothing.
    void AddPostProcessEffect(const std::string& cameraId, std::shared_ptr<PostProcessEffect> effect);
    void RemovePostProcessEffect(const std::string& cameraId, const std::shared_ptr<PostProcessEffect>& effect);
    // Null (logged) for an id that is not registered.
    std::shared_ptr<engine::Texture2D> GenerateTextureFromPostProcessEffect(const std::string& cameraId,
                                                                            PostProcessEffect& effect);

    // Effects need a GPU: false without a graphics module or with the null renderer, said once per world.
    static bool EffectsAvailable();

private:
    CameraPostProcess* Find(const std::string& cameraId, const char* operation) const;

    std::map<std::string, engine::ObjRef<CameraPostProcess>> _camerasPostProcess;
};

}  // namespace Tierfall
