// Blurs the camera's image through a Kawase blur material, and captures the camera's view into textures
// (the sharp and blurred stills behind the menus).
#pragma once

#include <memory>

#include "game/presentation/PostProcessEffect.h"

namespace engine {
class Material;
}

namespace Tierfall {

class KawaseBlurPostProcessEffect : public PostProcessEffect {
public:
    static constexpr const char* BLUR_AMOUNT_PROPERTY = "_BlurValue";

    // The material's shader blurs by its float "_BlurValue"; it is set to the blur amount here.
    explicit KawaseBlurPostProcessEffect(std::shared_ptr<engine::Material> materialBlur, float blurAmount = 1.0f,
                                         int downSample = 8);

    int DownSample() const { return _downSample; }
    void SetDownSample(int downSample) { _downSample = downSample; }
    float BlurAmount() const { return _blurAmount; }
    const std::shared_ptr<engine::Material>& MaterialBlur() const { return _materialBlur; }

    void PreRender(engine::Camera&) override {}
    void Render(const std::shared_ptr<engine::RenderTexture>& src, engine::RenderTexture* dest) override;
    void PostRender(engine::Camera&) override {}
    // A still of (screen size / DownSample), rendered once through the camera's effects.
    std::shared_ptr<engine::Texture2D> GenerateTexture(engine::Camera& camera) override;

    void SetBlur(float blur);
    void UpdateBlur();

private:
    std::shared_ptr<engine::Material> _materialBlur;
    float _blurAmount = 1.0f;
    int _downSample = 8;
    std::shared_ptr<engine::RenderTexture> _renderTexture;
};

// Frees a render target made for one capture. The renderer is pointed back at the screen picture first: it must
// never be left drawing into a target that is gone.
void ReleaseCaptureTarget(std::shared_ptr<engine::RenderTexture>& target);

// Draws src into dest through the material, which does not keep src afterwards; a plain copy without one.
void BlitThrough(const std::shared_ptr<engine::RenderTexture>& src, engine::RenderTexture* dest,
                 engine::Material* material);

}  // namespace Tierfall
