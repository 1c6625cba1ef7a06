/*
 * Takes a sharp and a blurred still of the main camera's view and hands them to the image's blend
 * material, whose lerp value mixes them. Show captures first and then passes on to the base class,
 * SetBlur moves the mix, and OnTransitionOut lets go of the blurred still. When the capture fails
 * the image is disabled and the background is shown without it.
 */
#include "game/ui/UIScreenBlurBackground.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/frame/ServiceLocator.h"
#include "game/presentation/KawaseBlurPostProcessEffect.h"
#include "game/presentation/PostProcessSystem.h"
#include "game/ui/UiBlendMaterial.h"

namespace UiPackage {

void UIScreenBlurBackground::Show(bool instant) {
    _blurTexture.reset();
    // Without a GPU there is nothing to capture, and nothing is drawn anyway.
    const bool captured = Tierfall::PostProcessSystem::EffectsAvailable() && CaptureStills();
    if (engine::RawImage* image = _image.Get()) {
        image->SetEnabled(captured);
        // Set before the base Show, so that a blend started from there can still move the value;
        // otherwise the view stays fully blurred.
        SetBlur(1.0f);
    }
    UiScreenBackground::Show(instant);
}

bool UIScreenBlurBackground::CaptureStills() {
    engine::RawImage* image = _image.Get();
    // Has to come before the check below, which turns down an image without a material.
    if (image && !image->GetMaterial()) image->SetMaterial(CreateUiBlendMaterial());
    Tierfall::KawaseBlurPostProcessEffect* effect = _blurEffect.get();
    auto* system = Ostrel::ServiceLocator::GetSystem<Tierfall::PostProcessSystem>();
    if (!image || !image->GetMaterial() || !effect || !system) {
        engine::Debug::LogError("UIScreenBlurBackground \"" + GetGameObject().Name() +
                                "\": needs an image with a material, a blur effect and the post-process system; "
                                "shown without the blurred game view");
        return false;
    }
    // The effect is attached for the two captures only, and comes off before their results are
    // checked, so a failed still does not leave it on the camera.
    system->AddPostProcessEffect(MAIN_CAMERA_ID, _blurEffect);
    const int downSample = effect->DownSample();
    // The sharp still is taken at a down-sample of 1 with no blur. The effect's own setting is
    // kept aside and put back before the blurred still is taken.
    effect->SetDownSample(1);
    effect->SetBlur(0.0f);
    _normalTexture = system->GenerateTextureFromPostProcessEffect(MAIN_CAMERA_ID, *effect);
    effect->SetDownSample(downSample);
    effect->SetBlur(1.0f);
    _blurTexture = system->GenerateTextureFromPostProcessEffect(MAIN_CAMERA_ID, *effect);
    system->RemovePostProcessEffect(MAIN_CAMERA_ID, _blurEffect);
    // The material gets the stills as a pair or not at all.
    if (!_normalTexture || !_blurTexture) return false;
    engine::Material& material = *image->GetMaterial();
    material.SetTexture(FIRST_TEXTURE_PROPERTY, _normalTexture);
    material.SetTexture(SECOND_TEXTURE_PROPERTY, _blurTexture);
    return true;
}

void UIScreenBlurBackground::SetBlur(float blur) {
    if (engine::RawImage* image = _image.Get(); image && image->GetMaterial())
        image->GetMaterial()->SetFloat(LERP_VALUE_PROPERTY, blur);
}

float UIScreenBlurBackground::Blur() const {
    const engine::RawImage* image = _image.Get();
    return image && image->GetMaterial() ? image->GetMaterial()->GetFloat(LERP_VALUE_PROPERTY) : 0.0f;
}

void UIScreenBlurBackground::OnTransitionOut() {
    // Clears the blurred still from the member and from the material's slot; the sharp one stays
    // until the next capture replaces it.
    _blurTexture.reset();
    if (engine::RawImage* image = _image.Get(); image && image->GetMaterial())
        image->GetMaterial()->SetTexture(SECOND_TEXTURE_PROPERTY, nullptr);
}

}  // namespace UiPackage
