// Draws the path that the simulator predicted for the trajectory object on the same scene object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"

namespace engine {
class LineRenderer;
}

namespace Tierfall {

class PhysicsSimulatorTrajectoryObject;

class PreviewTrajectory : public engine::Component {
public:
    void SetLineRenderer(engine::LineRenderer* lineRenderer) { _lineRenderer = lineRenderer; }

    void Awake() override;
    // After the frame's updates, so the line shows this frame's look-ahead.
    void LateUpdate() override;

private:
    engine::ObjRef<engine::LineRenderer> _lineRenderer;
    engine::ObjRef<PhysicsSimulatorTrajectoryObject> _trajectorySimulator;
};

}  // namespace Tierfall
