#include "game/presentation/VirtualCameraController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Tierfall {

using engine::GameObject;
using engine::ObjRef;
using engine::VirtualCamera;

float FrustumHeight(float fieldOfViewDegrees, float distance) {
    return 2.0f * distance * std::tan(fieldOfViewDegrees * 0.5f * 0.017453292f);
}

void VirtualCameraController::Awake() {
    _camera = GetComponent<engine::Camera>();
    if (!_camera) engine::Debug::LogError("VirtualCameraController: no Camera on " + GetGameObject().Name());
    _cameraGameTypes.clear();
    if (_vcGame1.SmallFov || _vcGame1.BigFov) _cameraGameTypes.push_back(_vcGame1);
    if (_vcGame2.SmallFov || _vcGame2.BigFov) _cameraGameTypes.push_back(_vcGame2);
}

VirtualCamera* VirtualCameraController::CurrentVirtualCamera() const {
    return _currentCameraType == CameraType::Camera2Scenario ? _vcGame2.SmallFov.Get() : _vcGame1.SmallFov.Get();
}

void VirtualCameraController::Raise(const ObjRef<VirtualCamera>& cam) {
    ++_cameraPriorityIndex;
    if (VirtualCamera* c = cam.Get()) {
        c->SetPriority(_cameraPriorityIndex);
    } else {
        engine::Debug::LogError("VirtualCameraController: a virtual camera of the pairs is not set");
    }
}

void VirtualCameraController::FollowPair(const CameraGameType& pair, engine::Transform* target) {
    if (VirtualCamera* c = pair.SmallFov.Get()) c->SetFollow(target);
    if (VirtualCamera* c = pair.BigFov.Get()) c->SetFollow(target);
}

void VirtualCameraController::UpdateCamera(GameObject* objectToFollow, float delay) {
    _currentCameraType = _currentCameraType == CameraType::Camera1Scenario ? CameraType::Camera2Scenario
                                                                           : CameraType::Camera1Scenario;
    StartCoroutine(UpdateCameraRoutine(delay, _currentCameraType, ObjRef<GameObject>(objectToFollow)));
}

engine::Routine VirtualCameraController::UpdateCameraRoutine(float delay, CameraType cameraType,
                                                             ObjRef<GameObject> target) {
    auto follow = [&target]() -> engine::Transform* { return target ? &target->GetTransform() : nullptr; };
    if (!(delay > 0.0f)) {
        FollowPair(_vcGame1, follow());
        Raise(_vcGame1.SmallFov);
        co_return;
    }
    co_await engine::WaitForSeconds{delay};
    ++_cameraPriorityIndex;
    if (cameraType == CameraType::Camera1Scenario) {
        _currentCameraType = CameraType::Camera2Scenario;
        FollowPair(_vcGame2, follow());
        Raise(_vcGame2.BigFov);
    } else {
        _currentCameraType = CameraType::Camera1Scenario;
        FollowPair(_vcGame1, follow());
        Raise(_vcGame1.BigFov);
    }
}

void VirtualCameraController::UpdateCamera(VirtualCamera* cam) { Raise(ObjRef<VirtualCamera>(cam)); }

void VirtualCameraController::ResetCamera(GameObject* objectToFollow) {
    engine::Transform* target = objectToFollow ? &objectToFollow->GetTransform() : nullptr;
    FollowPair(_vcGame1, target);
    FollowPair(_vcGame2, target);
}

void VirtualCameraController::DoZoomOut() {
    Raise(_currentCameraType == CameraType::Camera1Scenario ? _vcGame1.BigFov : _vcGame2.BigFov);
}

void VirtualCameraController::DoZoomIn() {
    if (_currentCameraType == CameraType::Camera1Scenario) {
        Raise(_vcGame1.SmallFov);
        _currentCameraType = CameraType::Camera2Scenario;
    } else {
        Raise(_vcGame2.SmallFov);
        _currentCameraType = CameraType::Camera1Scenario;
    }
}

glm::vec3 VirtualCameraController::GetCameraPos() const {
    return _camera ? _camera->GetTransform().Position() : GetTransform().Position();
}

float VirtualCameraController::GetFrustumHeight(float distance) const {
    return _camera ? FrustumHeight(_camera->FieldOfView(), distance) : 0.0f;
}

float VirtualCameraController::GetFrustumWidth(float distance) const {
    return _camera ? GetFrustumHeight(distance) * _camera->Aspect() : 0.0f;
}

float VirtualCameraController::GetFrustumWidth(const glm::vec3& position) const {
    return GetFrustumWidth(glm::distance(GetCameraPos(), position));
}

}  // namespace Tierfall
