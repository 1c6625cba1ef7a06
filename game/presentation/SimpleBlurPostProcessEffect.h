// A cheap blur: the image goes through the blur material into a smaller image and back.
#pragma once

#include <memory>

#include "game/presentation/PostProcessEffect.h"

namespace engine {
class Material;
}

namespace Tierfall {

class SimpleBlurPostProcessEffect : public PostProcessEffect {
public:
    static constexpr const char* BLUR_AMOUNT_PROPERTY = "_BlurValue";

    // downScale is kept within (0, 1]: the size of the intermediate image as a fraction of the source.
    explicit SimpleBlurPostProcessEffect(std::shared_ptr<engine::Material> materialBlur, float downScale = 0.25f);

    float DownScale() const { return _downScale; }
    void PreRender(engine::Camera&) override {}
    void Render(const std::shared_ptr<engine::RenderTexture>& src, engine::RenderTexture* dest) override;
    void PostRender(engine::Camera&) override {}
    void SetBlur(float blur);

private:
    std::shared_ptr<engine::Material> _materialBlur;
    float _downScale = 0.25f;
    float _blurAmount = 1.0f;
};

// Draws the image through one material.
class SimplePostProcessEffect : public PostProcessEffect {
public:
    explicit SimplePostProcessEffect(std::shared_ptr<engine::Material> material) : _material(std::move(material)) {}

    void PreRender(engine::Camera&) override {}
    void Render(const std::shared_ptr<engine::RenderTexture>& src, engine::RenderTexture* dest) override;
    void PostRender(engine::Camera&) override {}

private:
    std::shared_ptr<engine::Material> _material;
};

}  // namespace Tierfall
