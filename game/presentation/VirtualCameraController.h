// Moves the game view from board to board: two pairs of virtual cameras take turns, the idle pair is aimed at
// the next board and raised in priority, so every change of board is a blend.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/render/Camera.h"
#include "game/presentation/CameraGameType.h"

namespace engine {
class GameObject;
}

namespace Tierfall {

class VirtualCameraController : public engine::Component {
public:
    enum class CameraType { Camera1Scenario = 0, Camera2Scenario = 1 };

    // Scene wiring (before creation).
    CameraGameType _vcGame1;
    CameraGameType _vcGame2;

    engine::Camera* Camera() const { return _camera.Get(); }
    CameraType CurrentCameraType() const { return _currentCameraType; }
    int CameraPriorityIndex() const { return _cameraPriorityIndex; }
    const std::vector<CameraGameType>& CameraGameTypes() const { return _cameraGameTypes; }
    engine::VirtualCamera* CurrentVirtualCamera() const;

    void Awake() override;

    void UpdateCamera(engine::GameObject* objectToFollow, float delay);
    void UpdateCamera(engine::VirtualCamera* cam);
    void ResetCamera(engine::GameObject* objectToFollow);
    void DoZoomOut();
    void DoZoomIn();

    glm::vec3 GetCameraPos() const;
    float GetFrustumHeight(float distance) const;
    float GetFrustumWidth(float distance) const;
    float GetFrustumWidth(const glm::vec3& position) const;

private:
    engine::Routine UpdateCameraRoutine(float delay, CameraType cameraType, engine::ObjRef<engine::GameObject> target);
    void Raise(const engine::ObjRef<engine::VirtualCamera>& cam);
    static void FollowPair(const CameraGameType& pair, engine::Transform* target);

    CameraType _currentCameraType = CameraType::Camera1Scenario;
    std::vector<CameraGameType> _cameraGameTypes;
    engine::ObjRef<engine::Camera> _camera;
    int _cameraPriorityIndex = 2;
    // Kept from the original tuning; nothing reads them.
    float _initialZoom = 0.0f, _fovSmall = 0.0f, _fovBig = 0.0f;
};

// The formulas shared by the camera components: the view's height and width at a distance in front of it.
float FrustumHeight(float fieldOfViewDegrees, float distance);

}  // namespace Tierfall
