// Autoplay's careful eye: predicts where the loaded ball would come to rest if dropped at a given spot, with the
// trajectory simulator. The resting balls and the board's walls and floor are mirrored into the simulator's own
// physics scene; the loaded ball's copy is launched from each spot in turn. Nothing reaches the real board.
#pragma once

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ObjRef.h"

namespace Tierfall {

class IncrementalGameplay;
class Level;
class Piece;
class PhysicsSimulator;
class PhysicsSimulatorObject;
class PhysicsSimulatorTrajectoryObject;

struct PredictedDrop {
    glm::vec3 contact;  // where the ball first touches something
    glm::vec3 rest;     // where it is at the end of the look-ahead
};

class ShotLookAhead {
public:
    // Mirrors the board as it is now, for drops of the loaded ball; false when nothing can be predicted.
    bool Prepare(IncrementalGameplay& gameplay, Piece& loaded);
    // The drop of the prepared ball at x; none when the simulation did not follow it.
    std::optional<PredictedDrop> Predict(float x);
    // Leaves the board unmirrored and the simulator gone (the run ends).
    void Release();

private:
    engine::ObjRef<PhysicsSimulator> _simulator;
    // Every mirror made so far; only those of this board's resting balls and structure are subscribed.
    std::vector<engine::ObjRef<PhysicsSimulatorObject>> _mirrors;
    engine::ObjRef<PhysicsSimulatorTrajectoryObject> _probe;
    glm::vec3 _start{0.0f};
    glm::vec3 _speed{0.0f};
    bool _failed = false;
};

}  // namespace Tierfall
