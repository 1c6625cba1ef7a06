/*
 * Drives two pairs of virtual cameras, each with a close and a wide one, by giving the wanted
 * camera a priority higher than the last one raised. A board change is UpdateCamera, which after
 * its delay raises the wide camera of the next pair, then DoZoomIn, which raises the close one and
 * turns the current type to the other pair. Separately, ApplyFraming works out one offset from the
 * board, the free area and the screen size, and gives it to the cameras of both pairs.
 */
#include "game/presentation/VirtualCameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/vcam/FollowOffset.h"

namespace Tierfall {

using engine::GameObject;
using engine::ObjRef;
using engine::VirtualCamera;

// Height of the view at a distance, from half the vertical angle converted to radians. With 60
// degrees at distance 10 it is 2 * 10 * tan(30°), about 11.55.
float FrustumHeight(float fieldOfViewDegrees, float distance) {
    return 2.0f * distance * std::tan(fieldOfViewDegrees * 0.5f * 0.017453292f);
}

void VirtualCameraController::Awake() {
    _camera = GetComponent<engine::Camera>();
    if (!_camera) engine::Debug::LogError("VirtualCameraController: no Camera on " + GetGameObject().Name());
    _cameraGameTypes.clear();
    // A pair is listed if at least one of its two cameras is set, so readers of the list must
    // still check each camera.
    if (_vcGame1.SmallFov || _vcGame1.BigFov) _cameraGameTypes.push_back(_vcGame1);
    if (_vcGame2.SmallFov || _vcGame2.BigFov) _cameraGameTypes.push_back(_vcGame2);
    ApplyFraming();
}

void VirtualCameraController::Update() {
    const glm::ivec2 screen(engine::Screen::Width(), engine::Screen::Height());
    // Compares with the size used by the last fit, so the offset is worked out again only after a
    // change.
    if (_hasBoardFrame && _framedScreen != screen) ApplyFraming();
}

void VirtualCameraController::SetBoardFrame(const BoardFrame& frame) {
    _boardFrame = frame;
    // Must be set before the call below, which returns at once while no board is known.
    _hasBoardFrame = true;
    ApplyFraming();
}

void VirtualCameraController::SetFramingArea(const FramingArea& area, float alignY) {
    // Calling this again with unchanged values costs nothing, as the fit is skipped.
    if (area == _framingArea && alignY == _framingAlignY) return;
    _framingArea = area;
    _framingAlignY = alignY;
    ApplyFraming();
}

// Takes the lens of the first close camera that is set, pair 1 before pair 2. Without one it falls
// back to the real camera's angle, then to 60 degrees.
float VirtualCameraController::FramingFieldOfView() const {
    for (const CameraGameType* pair : {&_vcGame1, &_vcGame2})
        if (const VirtualCamera* close = pair->SmallFov.Get()) return close->Lens().fieldOfView;
    return _camera ? _camera->FieldOfView() : 60.0f;
}

void VirtualCameraController::ApplyFraming() {
    if (!_hasBoardFrame) return;
    _framedScreen = {engine::Screen::Width(), engine::Screen::Height()};
    // The lower bound of 1 avoids a division by zero when the screen reports no height. A 1080 x
    // 1920 screen gives 0.5625.
    const float aspect =
        static_cast<float>(std::max(_framedScreen.x, 1)) / static_cast<float>(std::max(_framedScreen.y, 1));
    _framingOffset = FitBoardOffset(_boardFrame, _framingArea, FramingFieldOfView(), aspect, _framingAlignY);
    // The wide cameras stand where the close ones do: a zoom-out widens the view around the same board.
    for (const CameraGameType* pair : {&_vcGame1, &_vcGame2})
        for (const ObjRef<VirtualCamera>* cam : {&pair->SmallFov, &pair->BigFov})
            if (const VirtualCamera* c = cam->Get())
                if (engine::FollowOffset* body = c->Body()) body->SetOffset(_framingOffset);
}

VirtualCamera* VirtualCameraController::CurrentVirtualCamera() const {
    return _currentCameraType == CameraType::Camera2Scenario ? _vcGame2.SmallFov.Get() : _vcGame1.SmallFov.Get();
}

void VirtualCameraController::Raise(const ObjRef<VirtualCamera>& cam) {
    // The index only climbs, so the camera raised last has the highest priority given out here. It
    // starts at 2, so a first call to this method gives 3.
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
    // After DoZoomIn the type names the idle pair, so this flip points it back at the pair on
    // screen. A DoZoomOut during the delay therefore widens the view of the old board.
    _currentCameraType = _currentCameraType == CameraType::Camera1Scenario ? CameraType::Camera2Scenario
                                                                           : CameraType::Camera1Scenario;
    StartCoroutine(UpdateCameraRoutine(delay, _currentCameraType, ObjRef<GameObject>(objectToFollow)));
}

// With a delay, the pair raised is the one opposite to cameraType. If pair 1 is on screen after a
// zoom-in, the type is 2, UpdateCamera flips it to 1, and this routine then sets it to 2 and
// raises pair 2's wide camera.
engine::Routine VirtualCameraController::UpdateCameraRoutine(float delay, CameraType cameraType,
                                                             ObjRef<GameObject> target) {
    // Called after the wait, so the target is looked up at that moment and gives null if it is no
    // longer there. The reference stays valid because the parameter lives in the coroutine's own
    // frame.
    auto follow = [&target]() -> engine::Transform* { return target ? &target->GetTransform() : nullptr; };
    // The immediate case shows pair 1's close camera with no wide shot first. Starting from type
    // 1, the flip in UpdateCamera has already made pair 2 the next one.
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

// Re-aims both pairs without touching priorities or the current type, so the camera on screen
// stays the same one.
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
        // From here on the type names the pair that stands by for the next board.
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
    // Straight-line distance from the camera to the point, not the depth along its view direction.
    return GetFrustumWidth(glm::distance(GetCameraPos(), position));
}

}  // namespace Tierfall
