#include "engine/vcam/VirtualCamera.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/vcam/FollowOffset.h"
#include "engine/vcam/ImpulseListener.h"

namespace engine {

namespace {
uint64_t NextStamp() {
    static uint64_t stamp = 0;
    return ++stamp;
}
}  // namespace

void VirtualCamera::SetPriority(int priority) {
    _priority = priority;
    _stamp = NextStamp();
}

FollowOffset* VirtualCamera::Body() const { return GetComponent<FollowOffset>(); }

void VirtualCamera::OnEnable() { _stamp = NextStamp(); }

const CameraState& VirtualCamera::UpdateState() {
    Transform& self = GetTransform();
    if (Transform* target = _follow.Get()) {
        if (const FollowOffset* body = Body()) self.SetPosition(target->Position() + body->Offset());
    }
    if (Transform* aim = _lookAt.Get()) {
        const glm::vec3 direction = aim->Position() - self.Position();
        const float length = glm::length(direction);
        // Looking straight up or down has no defined roll; keep the last rotation then.
        const glm::vec3 forward = length > 1e-6f ? direction / length : glm::vec3(0.0f);
        if (length > 1e-6f && std::abs(glm::dot(forward, glm::vec3(0, 1, 0))) < 0.9999f)
            self.SetRotation(glm::quatLookAtLH(forward, glm::vec3(0, 1, 0)));
    }
    _state.position = self.Position();
    _state.rotation = self.Rotation();
    _state.lens = _lens;
    // Shakes move the view only, never the camera's own placement, so it is back at rest once they end.
    if (const ImpulseListener* listener = GetComponent<ImpulseListener>(); listener && listener->Enabled())
        _state.position += _state.rotation * listener->CurrentOffset();
    return _state;
}

}  // namespace engine
