/*
 * Takes a still of a single object: it switches the projection camera on, moves the object under
 * this generator, renders into a multisampled target, and copies the pixels into a new texture.
 * All the state it borrows (the camera's target, the active render target, the object's parent and
 * position) is saved before the capture and restored after it. The work finishes within one call,
 * so the object is back in place when the caller continues.
 */
#include "game/presentation/CameraTextureGenerator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "game/presentation/KawaseBlurPostProcessEffect.h"

namespace Tierfall {

namespace {
// Number textures want 8 samples, but software GL (llvmpipe) offers at most 4 and the render layer does not
// lower a request it cannot meet: the target would be incomplete and the texture empty.
constexpr int kCaptureAntiAliasing = 4;
}  // namespace

void CameraTextureGenerator::Awake() {
    // The camera's whole object is switched off, so it takes no part in normal frames; each
    // capture switches it on and off again.
    if (engine::Camera* camera = _projectionCamera.Get()) {
        camera->GetGameObject().SetActive(false);
    } else {
        engine::Debug::LogError("CameraTextureGenerator: no projection camera set on " + GetGameObject().Name());
    }
}

std::shared_ptr<engine::Texture2D> CameraTextureGenerator::GenerateTextureFrom(engine::GameObject* fromObject,
                                                                               float objectSize) {
    return GenerateTextureFrom(fromObject, objectSize, _textureMargin);
}

std::shared_ptr<engine::Texture2D> CameraTextureGenerator::GenerateTextureFrom(engine::GameObject* fromObject,
                                                                               float objectSize,
                                                                               float textureMargin) {
    engine::Camera* camera = _projectionCamera.Get();
    // Checked before anything is changed, so this early return has nothing to undo.
    if (!camera || !fromObject) {
        engine::Debug::LogError(std::string("CameraTextureGenerator: nothing to capture (") +
                                (camera ? "no object" : "no projection camera") + ")");
        return nullptr;
    }
    const int w = std::max(1, _textureSize.x), h = std::max(1, _textureSize.y);
    if (w != _textureSize.x || h != _textureSize.y)
        engine::Debug::LogWarning("CameraTextureGenerator: texture size below 1 pixel raised to 1");

    camera->GetGameObject().SetActive(true);
    engine::Transform& object = fromObject->GetTransform();
    // Remembered before the parent changes, because a new parent can move the object.
    const glm::vec3 worldPosition = object.Position();
    engine::Transform* parent = object.Parent();
    object.SetParent(&GetTransform(), false);

    // The orthographic size is half the view's height. An object of size 1 with a margin of 0.1
    // gives (0.2 + 1) * 0.5 = 0.6, a view 1.2 units high with 0.1 free above and below.
    camera->SetOrthographicSize((objectSize * textureMargin * 2.0f + objectSize) * 0.5f);
    const std::shared_ptr<engine::RenderTexture> previousTarget = camera->TargetTexture();
    engine::RenderTexture* previousActive = engine::RenderTexture::Active();
    auto target = std::make_shared<engine::RenderTexture>(w, h, 32, kCaptureAntiAliasing);
    camera->SetTargetTexture(target);
    camera->Render();
    // The read-back takes its pixels from the active target, so this has to come before
    // ReadPixels.
    engine::RenderTexture::SetActive(target.get());
    auto texture = std::make_shared<engine::Texture2D>(w, h, false);
    if (engine::Graphics::Current()) (void)texture->ReadPixels(0, 0, w, h, 0, 0);
    texture->Apply();

    // The camera and the active target let go of the capture target first; only then is it
    // released.
    camera->SetTargetTexture(previousTarget);
    engine::RenderTexture::SetActive(previousActive);
    ReleaseCaptureTarget(target);
    camera->GetGameObject().SetActive(false);
    object.SetParent(parent, false);
    // Set after the parent is back, since reparenting could shift the object again.
    object.SetPosition(worldPosition);
    return texture;
}

}  // namespace Tierfall
