/*
 * Diverts a camera's image into a temporary texture and lets the effects draw it into the camera's
 * real target. In the normal frame LateUpdate sets up the diversion and a graphics overlay calls
 * FinishFrame to complete it; RenderCamera does the whole sequence at once for callers that need a
 * picture now. A non-null _source means that a diversion is open, and _output then holds the
 * target to give back. Every open diversion has to end in FinishFrame, or the camera would keep
 * drawing into the temporary texture.
 */
#include "game/presentation/CameraPostProcess.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "game/frame/ServiceLocator.h"
#include "game/presentation/PostProcessEffect.h"
#include "game/presentation/PostProcessSystem.h"

namespace Tierfall {

using engine::RenderTexture;

void CameraPostProcess::Awake() {
    _camera = GetComponent<engine::Camera>();
    if (!_camera) engine::Debug::LogError("CameraPostProcess: no camera on " + GetGameObject().Name());
    if (PostProcessSystem* system = Ostrel::ServiceLocator::GetSystem<PostProcessSystem>()) {
        system->AddCameraPostProcess(_cameraId, this);
    } else {
        engine::Debug::LogWarning("CameraPostProcess: no PostProcessSystem to register \"" + _cameraId + "\" with");
    }
    // Nulls in the wiring are dropped rather than dereferenced at every render.
    std::erase(_postProcessEffects, nullptr);
    // Switches the component off when the scene wired no effects; AddEffect switches it on again.
    CheckEnable();
}

void CameraPostProcess::OnEnable() { AddOverlay(); }

void CameraPostProcess::AddOverlay() {
    engine::Graphics* graphics = engine::Graphics::Current();
    // Zero means no overlay is held. The check makes repeated calls harmless: OnEnable may run
    // before there is a renderer, and LateUpdate then tries again.
    if (!graphics || _overlay) return;
    // The callback keeps a reference that it resolves at each call, not a bare pointer, so a
    // component that is gone by then is skipped.
    engine::ObjRef<CameraPostProcess> self(this);
    _overlay = graphics->AddOverlay([self](engine::Graphics&) {
        if (CameraPostProcess* me = self.Get()) me->FinishFrame();
    });
}

void CameraPostProcess::OnDisable() {
    // Closes an open diversion first, so that the camera gets its own target back and the
    // temporary texture is released even though the overlay is about to go.
    FinishFrame();
    if (engine::Graphics* graphics = engine::Graphics::Current(); graphics && _overlay) graphics->RemoveOverlay(_overlay);
    _overlay = 0;
}

void CameraPostProcess::OnDestroy() {
    // Unregisters only while the id still leads to this component, so another one registered under
    // the same id keeps its place.
    if (PostProcessSystem* system = Ostrel::ServiceLocator::GetSystem<PostProcessSystem>();
        system && system->GetCameraPostProcess(_cameraId) == this)
        system->RemoveCameraPostProcess(_cameraId);
}

void CameraPostProcess::CheckEnable() { SetEnabled(!_postProcessEffects.empty()); }

void CameraPostProcess::AddEffect(std::shared_ptr<PostProcessEffect> effect) {
    if (!effect) return;
    // Duplicates are accepted: an effect added twice runs twice, and RemoveEffect takes out one
    // entry per call.
    _postProcessEffects.push_back(std::move(effect));
    CheckEnable();
}

void CameraPostProcess::RemoveEffect(const std::shared_ptr<PostProcessEffect>& effect) {
    auto it = std::find(_postProcessEffects.begin(), _postProcessEffects.end(), effect);
    if (it != _postProcessEffects.end()) _postProcessEffects.erase(it);
    CheckEnable();
}

std::shared_ptr<engine::Texture2D> CameraPostProcess::GenerateTexture(PostProcessEffect& effect) {
    engine::Camera* camera = _camera.Get();
    return camera ? effect.GenerateTexture(*camera) : nullptr;
}

void CameraPostProcess::RenderCamera(engine::Camera& camera) {
    CameraPostProcess* post = camera.GetComponent<CameraPostProcess>();
    // If any of these conditions fails, the camera still renders, just without effects.
    if (post && post->IsActiveAndEnabled() && !post->_postProcessEffects.empty() &&
        PostProcessSystem::EffectsAvailable()) {
        post->RenderWithEffects();
    } else {
        camera.Render();
    }
}

void CameraPostProcess::RenderWithEffects() {
    engine::Camera& camera = *_camera;
    // Effects may remove themselves; walk a copy.
    const auto effects = _postProcessEffects;
    for (const auto& e : effects) e->PreRender(camera);
    const std::shared_ptr<RenderTexture> dest = camera.TargetTexture();
    const int w = dest ? dest->Width() : engine::Screen::Width();
    const int h = dest ? dest->Height() : engine::Screen::Height();
    const std::shared_ptr<RenderTexture> src = RenderTexture::GetTemporary(w, h, 24);
    camera.SetTargetTexture(src);
    camera.Render();
    // The real target goes back before the effects run, so they and PostRender find the camera as
    // its owner set it.
    camera.SetTargetTexture(dest);
    for (const auto& e : effects) e->Render(src, dest.get());
    RenderTexture::ReleaseTemporary(src);
    for (const auto& e : effects) e->PostRender(camera);
}

void CameraPostProcess::LateUpdate() {
    engine::Camera* camera = _camera.Get();
    // An open diversion must not be opened again: TargetTexture would then be our own temporary
    // texture, and _output would lose the real target.
    if (!camera || _source || !PostProcessSystem::EffectsAvailable()) return;
    // Without the overlay nothing would hand the image over; the camera keeps drawing plainly.
    AddOverlay();
    if (!_overlay) return;
    // Walks a copy, since an effect may change the list from its own PreRender.
    for (const auto& e : std::vector(_postProcessEffects)) e->PreRender(*camera);
    // The frame's renderer draws cameras with a target first; the overlay then hands the image to the effects.
    _output = camera->TargetTexture();
    const int w = _output ? _output->Width() : engine::Screen::Width();
    const int h = _output ? _output->Height() : engine::Screen::Height();
    _source = RenderTexture::GetTemporary(w, h, 24);
    camera->SetTargetTexture(_source);
}

void CameraPostProcess::FinishFrame() {
    if (!_source) return;
    // Both members are emptied before any effect runs. If an effect removes itself and that leads
    // to OnDisable, the nested FinishFrame finds no source and returns instead of releasing the
    // texture twice.
    const std::shared_ptr<RenderTexture> src = std::exchange(_source, nullptr);
    const std::shared_ptr<RenderTexture> dest = std::exchange(_output, nullptr);
    engine::Camera* camera = _camera.Get();
    if (camera) camera->SetTargetTexture(dest);
    // When the component has been switched off, the target is restored but the effects do not
    // draw.
    if (camera && IsActiveAndEnabled()) {
        const auto effects = _postProcessEffects;
        for (const auto& e : effects) e->Render(src, dest.get());
        for (const auto& e : effects) e->PostRender(*camera);
    }
    // Released only after the last effect has run, since the effects read from it.
    RenderTexture::ReleaseTemporary(src);
    // Overlays after this one draw into the screen picture again.
    if (engine::Graphics* graphics = engine::Graphics::Current()) {
        RenderTexture& screen = graphics->ScreenTarget();
        graphics->Backend().SetRenderTarget(screen);
        graphics->Backend().SetViewport({0, 0, screen.Width(), screen.Height()});
    }
}

}  // namespace Tierfall
