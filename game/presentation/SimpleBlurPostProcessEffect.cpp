/*
 * Blurs by drawing the source through the blur material into a smaller temporary image, then
 * drawing that image through the same material into the destination. The second class in here is
 * the plain case, a single pass through one material at the size given.
 */
#include "game/presentation/SimpleBlurPostProcessEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "game/presentation/KawaseBlurPostProcessEffect.h"

namespace Tierfall {

SimpleBlurPostProcessEffect::SimpleBlurPostProcessEffect(std::shared_ptr<engine::Material> materialBlur,
                                                         float downScale)
    : _materialBlur(std::move(materialBlur)) {
    // The negated test also catches NaN, for which every comparison is false. Such a value would
    // otherwise reach the size calculation in Render.
    if (!(downScale > 0.0f) || downScale > 1.0f) {
        engine::Debug::LogWarning("SimpleBlurPostProcessEffect: down-scale " + std::to_string(downScale) +
                                  " is outside (0, 1]; 0.25 is used");
        downScale = 0.25f;
    }
    _downScale = downScale;
    if (!_materialBlur) engine::Debug::LogError("SimpleBlurPostProcessEffect: no blur material");
}

void SimpleBlurPostProcessEffect::Render(const std::shared_ptr<engine::RenderTexture>& src,
                                         engine::RenderTexture* dest) {
    if (!src) return;
    // The cast drops the fraction, so 1080 x 1920 at 0.25 gives 270 x 480. A source 3 wide gives
    // 0.75, cut to 0, and the lower bound makes it 1.
    const int w = std::max(1, static_cast<int>(static_cast<float>(src->Width()) * _downScale));
    const int h = std::max(1, static_cast<int>(static_cast<float>(src->Height()) * _downScale));
    const std::shared_ptr<engine::RenderTexture> small = engine::RenderTexture::GetTemporary(w, h);
    BlitThrough(src, small.get(), _materialBlur.get());
    BlitThrough(small, dest, _materialBlur.get());
    // Released only after the second pass, which still reads from it.
    engine::RenderTexture::ReleaseTemporary(small);
}

void SimpleBlurPostProcessEffect::SetBlur(float blur) {
    // The value is written to the material itself, which is shared, so other users of the same
    // material see it too.
    if (_materialBlur) _materialBlur->SetFloat(BLUR_AMOUNT_PROPERTY, blur);
}

void SimplePostProcessEffect::Render(const std::shared_ptr<engine::RenderTexture>& src, engine::RenderTexture* dest) {
    BlitThrough(src, dest, _material.get());
}

}  // namespace Tierfall
