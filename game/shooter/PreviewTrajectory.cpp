/*
 * Copies the predicted positions into a line renderer each LateUpdate, and does nothing while
 * either reference is empty.
 */
#include "game/shooter/PreviewTrajectory.h"

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "game/shooter/PhysicsSimulatorTrajectoryObject.h"

namespace Tierfall {

void PreviewTrajectory::Awake() { _trajectorySimulator = GetComponent<PhysicsSimulatorTrajectoryObject>(); }

void PreviewTrajectory::LateUpdate() {
    engine::LineRenderer* line = _lineRenderer.Get();
    const PhysicsSimulatorTrajectoryObject* trajectory = _trajectorySimulator.Get();
    if (!line || !trajectory) return;
    const std::vector<glm::vec3>& positions = trajectory->SimulatedPositions();
    const int count = static_cast<int>(positions.size());
    // The count is matched first so that each index written below exists; an empty prediction sets
    // it to 0, which leaves no points to draw.
    if (line->PositionCount() != count) line->SetPositionCount(count);
    for (int i = 0; i < count; ++i) line->SetPosition(i, positions[static_cast<size_t>(i)]);
}

}  // namespace Tierfall
