// Moves the game view from board to board: two pairs of virtual cameras take turns, the idle pair is aimed at
// the next board and raised in priority, so every change of board is a blend. Given the board's frame, it also
// stands every camera back so that the board fills the part of the screen the heads-up display leaves free.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/render/Camera.h"
#include "game/presentation/BoardFraming.h"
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
    // Refits the framing when the screen's size changed.
    void Update() override;

    void UpdateCamera(engine::GameObject* objectToFollow, float delay);
    void UpdateCamera(engine::VirtualCamera* cam);
    void ResetCamera(engine::GameObject* objectToFollow);
    void DoZoomOut();
    void DoZoomIn();

    glm::vec3 GetCameraPos() const;
    float GetFrustumHeight(float distance) const;
    float GetFrustumWidth(float distance) const;
    float GetFrustumWidth(const glm::vec3& position) const;

    // The board to frame; until one is set the cameras keep the offsets they were made with.
    void SetBoardFrame(const BoardFrame& frame);
    const BoardFrame& GetBoardFrame() const { return _boardFrame; }
    bool HasBoardFrame() const { return _hasBoardFrame; }
    // The part of the viewport the board must fit in, and where in its spare height it sits (0 bottom, 1 top).
    void SetFramingArea(const FramingArea& area, float alignY);
    const FramingArea& GetFramingArea() const { return _framingArea; }
    // The lens the framing is fitted for (the close cameras'), and the offset every camera of the pairs gets.
    float FramingFieldOfView() const;
    glm::vec3 FramingOffset() const { return _framingOffset; }

private:
    engine::Routine UpdateCameraRoutine(float delay, CameraType cameraType, engine::ObjRef<engine::GameObject> target);
    void Raise(const engine::ObjRef<engine::VirtualCamera>& cam);
    static void FollowPair(const CameraGameType& pair, engine::Transform* target);
    void ApplyFraming();

    CameraType _currentCameraType = CameraType::Camera1Scenario;
    std::vector<CameraGameType> _cameraGameTypes;
    engine::ObjRef<engine::Camera> _camera;
    int _cameraPriorityIndex = 2;
    BoardFrame _boardFrame;
    bool _hasBoardFrame = false;
    FramingArea _framingArea;
    float _framingAlignY = 0.5f;
    glm::vec3 _framingOffset{0.0f};
    glm::ivec2 _framedScreen{0};
    // Kept from the original tuning; nothing reads them.
    float _initialZoom = 0.0f, _fovSmall = 0.0f, _fovBig = 0.0f;
};

// The formulas shared by the camera components: the view's height and width at a distance in front of it.
float FrustumHeight(float fieldOfViewDegrees, float distance);

}  // namespace Tierfall
