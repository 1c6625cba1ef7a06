// Fits a virtual camera framed for one aspect ratio to the screen's, so the board's width stays in view.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/vcam/FollowOffset.h"
#include "engine/vcam/VirtualCamera.h"

namespace Tierfall {

class VirtualCameraResize : public engine::Component {
public:
    // Scene wiring and tuning (before creation).
    glm::ivec2 _aspectRatioBase{9, 16};
    bool _recalculateInUpdate = false;
    bool _resizeBiggerAspect = false;

    void Awake() override;
    void Start() override { Resize(); }
    void Update() override {
        if (_recalculateInUpdate) Resize();
    }

    void Resize();

    float BaseFieldOfView() const { return _cameraAspecRatioBase; }
    glm::vec3 BaseOffset() const { return _cameraPosBase; }

private:
    engine::ObjRef<engine::VirtualCamera> _camera;
    engine::ObjRef<engine::FollowOffset> _transposer;
    float _cameraAspecRatioBase = 60.0f;  // the lens's vertical field of view at creation
    glm::vec3 _cameraPosBase{0.0f};
};

}  // namespace Tierfall
