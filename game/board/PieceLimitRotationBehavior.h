// Holds a ball's tilt within the configured limits through its joint, and stops slow balls from turning.
#pragma once

#include "engine/core/ObjRef.h"
#include "engine/physics/ConfigurableJoint.h"
#include "game/board/PieceBehavior.h"

namespace Tierfall {

class PieceLimitRotationBehavior : public PieceBehavior {
public:
    void SetJoint(engine::ConfigurableJoint* joint) { _joint = joint; }
    engine::ConfigurableJoint* Joint() const { return _joint.Get(); }
    // Sets the joint up again from the current limits (after a configuration change).
    void Refresh();

protected:
    void OnInit() override { Refresh(); }
    void OnUpdate() override;

private:
    engine::ObjRef<engine::ConfigurableJoint> _joint;
};

}  // namespace Tierfall
