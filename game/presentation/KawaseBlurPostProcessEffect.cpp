/*
 * Draws images through the blur material and captures camera views as textures. The blur amount
 * lives both in the effect and in the material, and UpdateBlur copies it across after construction
 * and each SetBlur. GenerateTexture renders through CameraPostProcess::RenderCamera, so the still
 * shows whatever effects are active on that camera, not necessarily this one. The two free
 * functions hold the rules for drawing an image and for dropping a capture target.
 */
#include "game/presentation/KawaseBlurPostProcessEffect.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "game/presentation/CameraPostProcess.h"
#include "game/presentation/PostProcessSystem.h"

namespace Tierfall {

void BlitThrough(const std::shared_ptr<engine::RenderTexture>& src, engine::RenderTexture* dest,
                 engine::Material* material) {
    engine::Graphics* graphics = engine::Graphics::Current();
    // When effects are unavailable nothing is drawn, and dest keeps its old content.
    if (!graphics || !src || !PostProcessSystem::EffectsAvailable()) return;
    graphics->Blit(src, dest, material);
    // The material outlives this call; if it kept the texture, it would hold on to a temporary
    // image that its owner is about to release.
    if (material) material->SetMainTexture(nullptr);
}

void ReleaseCaptureTarget(std::shared_ptr<engine::RenderTexture>& target) {
    if (engine::Graphics* graphics = engine::Graphics::Current()) {
        engine::RenderTexture& screen = graphics->ScreenTarget();
        graphics->Backend().SetRenderTarget(screen);
        graphics->Backend().SetViewport({0, 0, screen.Width(), screen.Height()});
    }
    // Drops only the caller's reference. The camera and the active target must have been pointed
    // elsewhere beforehand.
    target.reset();
}

KawaseBlurPostProcessEffect::KawaseBlurPostProcessEffect(std::shared_ptr<engine::Material> materialBlur,
                                                         float blurAmount, int downSample)
    : _materialBlur(std::move(materialBlur)), _blurAmount(blurAmount), _downSample(downSample) {
    // Tests the member, as the parameter has been moved from. Without a material, Render falls
    // back to a plain copy.
    if (!_materialBlur) engine::Debug::LogError("KawaseBlurPostProcessEffect: no blur material; images pass unblurred");
    UpdateBlur();
}

void KawaseBlurPostProcessEffect::Render(const std::shared_ptr<engine::RenderTexture>& src,
                                         engine::RenderTexture* dest) {
    BlitThrough(src, dest, _materialBlur.get());
}

void KawaseBlurPostProcessEffect::SetBlur(float blur) {
    _blurAmount = blur;
    UpdateBlur();
}

void KawaseBlurPostProcessEffect::UpdateBlur() {
    // The value is stored in the material itself, so effects that share one material also share
    // the last blur set.
    if (_materialBlur) _materialBlur->SetFloat(BLUR_AMOUNT_PROPERTY, _blurAmount);
}

std::shared_ptr<engine::Texture2D> KawaseBlurPostProcessEffect::GenerateTexture(engine::Camera& camera) {
    int downSample = _downSample;
    // Guards the divisions below against zero. Only the local copy is corrected, so the warning
    // returns with each capture until SetDownSample is given a usable value.
    if (downSample < 1) {
        engine::Debug::LogWarning("KawaseBlurPostProcessEffect: down-sampling " + std::to_string(downSample) +
                                  " is not usable; capturing at full size");
        downSample = 1;
    }
    // A 1080 x 1920 screen at 8 gives a 135 x 240 still; the lower limit of 1 covers a screen
    // smaller than the divisor.
    const int w = std::max(1, engine::Screen::Width() / downSample);
    const int h = std::max(1, engine::Screen::Height() / downSample);

    // The camera's and the read-back's targets are put back as they were, not just cleared.
    const std::shared_ptr<engine::RenderTexture> previousTarget = camera.TargetTexture();
    engine::RenderTexture* previousActive = engine::RenderTexture::Active();
    _renderTexture = std::make_shared<engine::RenderTexture>(w, h, 16);
    camera.SetTargetTexture(_renderTexture);
    CameraPostProcess::RenderCamera(camera);

    // Made active so that ReadPixels copies from this capture. The texture then holds its own
    // pixels and no longer needs the target.
    engine::RenderTexture::SetActive(_renderTexture.get());
    auto texture = std::make_shared<engine::Texture2D>(w, h, false);
    if (engine::Graphics::Current()) (void)texture->ReadPixels(0, 0, w, h, 0, 0);
    texture->Apply();

    camera.SetTargetTexture(previousTarget);
    engine::RenderTexture::SetActive(previousActive);
    // Comes last: the camera and the active target no longer refer to the capture by now.
    ReleaseCaptureTarget(_renderTexture);
    return texture;
}

}  // namespace Tierfall
