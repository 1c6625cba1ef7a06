#include "game/presentation/ScreenShaker.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/vcam/CameraBrain.h"
#include "game/frame/ServiceLocator.h"
#include "game/presentation/VirtualCameraController.h"

namespace Tierfall {

namespace {
glm::vec2 InsideUnitCircle() {
    for (;;) {
        const glm::vec2 p(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}
}  // namespace

void ScreenShaker::Awake() {
    _camera = GetComponent<engine::Camera>();
    _cameraController = GetComponent<VirtualCameraController>();
    Ostrel::ServiceLocator::AddSystem<ScreenShaker>(this);
}

void ScreenShaker::OnDisable() {
    // A routine stopped halfway would leave the view shaken; put it back.
    if (_shakeRoutine.IsRunning()) {
        _shakeRoutine.Stop();
        if (engine::FollowOffset* body = _cameraTransposer.Get()) body->SetOffset(_initialOffset);
    }
}

void ScreenShaker::Shake(bool fadeOut) {
    if (_camera) Shake(_shakeIntensity, _shakeDuration, fadeOut);
}

void ScreenShaker::Shake(float intensity, float duration, bool fadeOut) {
    if (_shakeRoutine.IsRunning()) return;
    // The controller's current camera is the pair the next board change will use, which stands by; the shake
    // goes to the camera on screen, and to the controller's only when no brain has chosen one.
    const engine::CameraBrain* brain = GetComponent<engine::CameraBrain>();
    engine::VirtualCamera* current = brain ? brain->ActiveVirtualCamera() : nullptr;
    if (!current)
        if (VirtualCameraController* controller = _cameraController.Get()) current = controller->CurrentVirtualCamera();
    _cameraTransposer = current ? current->Body() : nullptr;
    if (!_cameraTransposer) {
        engine::Debug::LogWarning("ScreenShaker: the current virtual camera has no follow offset to shake");
        return;
    }
    _shakeRoutine = StartCoroutine(ShakeRoutine(intensity, duration, fadeOut));
}

engine::Routine ScreenShaker::ShakeRoutine(float intensity, float duration, bool fadeOut) {
    float t = 0.0f;
    float current = intensity;
    engine::FollowOffset* body = _cameraTransposer.Get();
    _initialOffset = body->Offset();
    while (t < duration) {
        body = _cameraTransposer.Get();
        if (!body) co_return;
        const glm::vec3 base = body->Offset();
        const glm::vec2 jitter = InsideUnitCircle();
        body->SetOffset(base + glm::vec3(jitter, 0.0f) * current);
        // Drawn with the shaken offset, then put back before anything else reads it.
        co_await engine::WaitForEndOfFrame{};
        if (engine::FollowOffset* b = _cameraTransposer.Get()) b->SetOffset(base);
        co_await engine::NextFrame{};
        if (fadeOut) current = glm::mix(current, 0.0f, t / duration);
        t += engine::Time::DeltaTime();
    }
    if (engine::FollowOffset* b = _cameraTransposer.Get()) b->SetOffset(_initialOffset);
}

}  // namespace Tierfall
