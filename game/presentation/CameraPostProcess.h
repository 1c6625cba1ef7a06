// On a camera: runs its list of screen effects around each render of it. Inactive while the list is empty, so a
// camera without effects renders with no extra step.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

namespace engine {
class Texture2D;
}

namespace Tierfall {

class PostProcessEffect;

class CameraPostProcess : public engine::Component {
public:
    // Scene wiring (before creation).
    std::string _cameraId;
    std::vector<std::shared_ptr<PostProcessEffect>> _postProcessEffects;

    engine::Camera* Camera() const { return _camera.Get(); }
    const std::vector<std::shared_ptr<PostProcessEffect>>& Effects() const { return _postProcessEffects; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Last thing before the frame is drawn: effects' PreRender, and the camera is pointed at a source image.
    void LateUpdate() override;

    void CheckEnable();
    void AddEffect(std::shared_ptr<PostProcessEffect> effect);
    void RemoveEffect(const std::shared_ptr<PostProcessEffect>& effect);
    std::shared_ptr<engine::Texture2D> GenerateTexture(PostProcessEffect& effect);

    // Renders the camera now into its target, through its effects when it has an active post-process.
    static void RenderCamera(engine::Camera& camera);

private:
    void AddOverlay();
    void RenderWithEffects();
    void FinishFrame();

    engine::ObjRef<engine::Camera> _camera;
    int _overlay = 0;
    // The frame's source image while the camera is pointed at it, and where the result goes.
    std::shared_ptr<engine::RenderTexture> _source;
    std::shared_ptr<engine::RenderTexture> _output;
};

}  // namespace Tierfall
