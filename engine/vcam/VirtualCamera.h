// A candidate view: follows a target at an offset (through its FollowOffset body), may aim at another, has its own
// lens and a priority. The CameraBrain shows the live one of highest priority; the others stand by.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/core/Transform.h"
#include "engine/vcam/CameraState.h"

namespace engine {

class FollowOffset;

class VirtualCamera final : public Component {
public:
    int Priority() const { return _priority; }
    // Raising or re-setting the priority also makes this camera the newest among equals.
    void SetPriority(int priority);

    Transform* Follow() const { return _follow.Get(); }
    void SetFollow(Transform* target) { _follow = target; }
    // Null keeps the camera's own rotation.
    Transform* LookAt() const { return _lookAt.Get(); }
    void SetLookAt(Transform* target) { _lookAt = target; }

    const LensSettings& Lens() const { return _lens; }
    LensSettings& MutableLens() { return _lens; }
    void SetLens(const LensSettings& lens) { _lens = lens; }

    // The follow-offset body on the same object, or null.
    FollowOffset* Body() const;

    // Places the camera from its target and body, then returns the view it would show, shakes included.
    const CameraState& UpdateState();
    const CameraState& State() const { return _state; }

    // Shown (alone or as the end of a blend) by a brain this frame.
    bool IsLive() const { return _live; }
    // Order among cameras of equal priority: the newest enabled or re-prioritised wins.
    uint64_t ActivationStamp() const { return _stamp; }

    void OnEnable() override;

private:
    friend class CameraBrain;

    int _priority = 10;
    ObjRef<Transform> _follow;
    ObjRef<Transform> _lookAt;
    LensSettings _lens;
    CameraState _state;
    uint64_t _stamp = 0;
    bool _live = false;
};

}  // namespace engine
