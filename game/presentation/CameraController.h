// A plain camera helper: screen/world conversions, the view's size at a distance, and a timed move.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"

namespace Tierfall {

class CameraController : public engine::Component {
public:
    // Scene wiring; the camera on the same object when left empty.
    engine::ObjRef<engine::Camera> _camera;

    void Awake() override;

    glm::vec3 GetCameraPos() const;
    glm::vec3 GetWorldPosFromScreenPos(const glm::vec2& screenPos, float depth) const;
    glm::vec3 GetScreenPosFromWorldPos(const glm::vec3& worldPos) const;
    float GetFrustumHeight(float distance) const;
    float GetFrustumWidth(float distance) const;
    // Waits waitTime seconds, then moves this object to pos over time seconds of physics steps.
    void GoTo(const glm::vec3& pos, float time, float waitTime);

private:
    engine::Routine GoToRoutine(glm::vec3 pos, float time, float waitTime);

    engine::RoutineHandle _move;
};

}  // namespace Tierfall
