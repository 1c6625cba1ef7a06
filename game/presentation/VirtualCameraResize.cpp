/*
 * Adapts a virtual camera's lens, and in one case its offset, from the base aspect ratio to the
 * screen's. Awake records the base angle and offset, and Resize works from those recorded values,
 * so repeated calls do not build on an earlier result. Awake must therefore run first.
 */
#include "game/presentation/VirtualCameraResize.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace Tierfall {

void VirtualCameraResize::Awake() {
    _camera = GetComponent<engine::VirtualCamera>();
    if (!_camera) {
        engine::Debug::LogError("VirtualCameraResize: no virtual camera on " + GetGameObject().Name());
        return;
    }
    _cameraAspecRatioBase = _camera->Lens().fieldOfView;
    _transposer = _camera->Body();
    if (_transposer) _cameraPosBase = _transposer->Offset();
}

void VirtualCameraResize::Resize() {
    engine::VirtualCamera* camera = _camera.Get();
    engine::FollowOffset* body = _transposer.Get();
    if (!camera || !body) return;
    if (_aspectRatioBase.x <= 0 || _aspectRatioBase.y <= 0 || engine::Screen::Height() <= 0) {
        engine::Debug::LogWarning("VirtualCameraResize: unusable base aspect ratio; the camera keeps its framing");
        return;
    }
    const float a = static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    const float b = static_cast<float>(_aspectRatioBase.x) / static_cast<float>(_aspectRatioBase.y);
    // Above 1 the screen is wider than the base, below 1 narrower. A 3:4 screen against 9:16 gives
    // 0.75 / 0.5625, about 1.33.
    const float r = a / b;
    float fov = _cameraAspecRatioBase;
    if (r > 1.0f && _resizeBiggerAspect) {
        // At a ratio of 1.33 a base of 60 degrees becomes 45, and the camera's z offset grows by
        // the same 1.33.
        fov = _cameraAspecRatioBase / r;
        body->SetOffset({_cameraPosBase.x, _cameraPosBase.y, _cameraPosBase.z * r});
    } else if (r < 1.0f) {
        // A narrower screen widens the vertical view just enough that the width seen at any distance is the
        // base framing's: tan(fov / 2) * aspect stays the same.
        const float halfBase = glm::radians(_cameraAspecRatioBase) * 0.5f;
        // For a 9:20 screen the ratio is 0.8, so tan(30°) / 0.8 is about 0.72 and 60 degrees
        // become about 71.6.
        fov = glm::degrees(2.0f * std::atan(std::tan(halfBase) / r));
    } else {
        fov = _cameraAspecRatioBase * r;
    }
    camera->MutableLens().fieldOfView = fov;
}

}  // namespace Tierfall
