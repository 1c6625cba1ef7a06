// Holds a ball's tilt within the configured limits through its joint, and stops slow balls from turning.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/core/ObjRef.h"
#include "engine/physics/ConfigurableJoint.h"
#include "game/board/PieceBehavior.h"
#include "game/data/LimitRotationPieceData.h"

namespace Tierfall {

class PieceLimitRotationBehavior : public PieceBehavior {
public:
    void SetJoint(engine::ConfigurableJoint* joint) { _joint = joint; }
    engine::ConfigurableJoint* Joint() const { return _joint.Get(); }
    // Sets the joint up again from the current limits (after a configuration change).
    void Refresh();
    // The turn clamped into the limits, axis by axis as the joint measures it (a locked axis goes to 0): a
    // ball placed past them (a board saved before the limits) would be flung back by its joint in one step.
    static glm::quat WithinLimits(const glm::quat& rotation, const LimitRotationPieceData& limits);
    glm::quat WithinLimits(const glm::quat& rotation) const;

protected:
    void OnInit() override { Refresh(); }
    void OnUpdate() override;

private:
    engine::ObjRef<engine::ConfigurableJoint> _joint;
};

}  // namespace Tierfall
