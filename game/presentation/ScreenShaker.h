// Shakes the game view by jittering the follow offset of the virtual camera on screen; one shake at a time.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/ObjRef.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/vcam/FollowOffset.h"
#include "game/frame/System.h"

namespace Tierfall {

class VirtualCameraController;

class ScreenShaker : public Ostrel::System {
public:
    static constexpr float kDefaultShakeIntensity = 0.15f;
    static constexpr float kDefaultWaveIntensity = 2.0f;
    static constexpr float kDefaultDuration = 0.2f;

    // Tuning (before creation).
    float _shakeIntensity = kDefaultShakeIntensity;
    float _shakeDuration = 2.0f;

    // Takes the camera and the controller on its own object and registers itself with the registry.
    void Awake() override;
    void OnDisable() override;

    void Shake(bool fadeOut);
    // Ignored while a shake runs.
    void Shake(float intensity, float duration, bool fadeOut);
    bool IsShaking() const { return _shakeRoutine.IsRunning(); }

private:
    engine::Routine ShakeRoutine(float intensity, float duration, bool fadeOut);

    glm::vec3 _initialOffset{0.0f};
    engine::ObjRef<engine::Camera> _camera;
    engine::RoutineHandle _shakeRoutine;
    engine::ObjRef<VirtualCameraController> _cameraController;
    engine::ObjRef<engine::FollowOffset> _cameraTransposer;
};

}  // namespace Tierfall
