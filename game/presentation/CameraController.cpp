/*
 * Answers view questions through the wired camera and moves its own object with a coroutine. The
 * camera is settled in Awake; without one, the conversions and sizes return zero and the position
 * falls back to this object's. GoTo keeps the handle of the running move, so at most one move
 * drives the position.
 */
#include "game/presentation/CameraController.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/presentation/VirtualCameraController.h"

namespace Tierfall {

void CameraController::Awake() {
    if (!_camera) _camera = GetComponent<engine::Camera>();
    if (!_camera) engine::Debug::LogError("CameraController: no camera set on " + GetGameObject().Name());
}

glm::vec3 CameraController::GetCameraPos() const {
    return _camera ? _camera->GetTransform().Position() : GetTransform().Position();
}

glm::vec3 CameraController::GetWorldPosFromScreenPos(const glm::vec2& screenPos, float depth) const {
    return _camera ? _camera->ScreenToWorldPoint({screenPos, depth}) : glm::vec3(0.0f);
}

glm::vec3 CameraController::GetScreenPosFromWorldPos(const glm::vec3& worldPos) const {
    return _camera ? _camera->WorldToScreenPoint(worldPos) : glm::vec3(0.0f);
}

float CameraController::GetFrustumHeight(float distance) const {
    return _camera ? FrustumHeight(_camera->FieldOfView(), distance) : 0.0f;
}

float CameraController::GetFrustumWidth(float distance) const {
    return _camera ? GetFrustumHeight(distance) * _camera->Aspect() : 0.0f;
}

void CameraController::GoTo(const glm::vec3& pos, float time, float waitTime) {
    // Two moves at once would fight over the position; the newer one wins.
    _move.Stop();
    _move = StartCoroutine(GoToRoutine(pos, time, waitTime));
}

// The target is taken by value: the coroutine outlives the GoTo call whose reference it came from.
engine::Routine CameraController::GoToRoutine(glm::vec3 pos, float time, float waitTime) {
    if (waitTime > 0.0f) co_await engine::WaitForSeconds{waitTime};
    // Read after the wait, so the move starts from wherever the object has got to by then.
    const glm::vec3 from = GetTransform().Position();
    float elapsed = 0.0f;
    for (;;) {
        co_await engine::WaitForFixedUpdate{};
        // With a time of 0.05 and steps of 0.02, the object stands at 40% and 80% of the way, and
        // the third step, at 0.06, sets pos exactly. Even a jump waits for one physics step.
        elapsed += engine::Time::FixedDeltaTime();
        // A zero or negative time is a jump, not a division by zero.
        if (!(time > 0.0f) || elapsed >= time) {
            GetTransform().SetPosition(pos);
            co_return;
        }
        GetTransform().SetPosition(glm::mix(from, pos, elapsed / time));
    }
}

}  // namespace Tierfall
