// Runs started routines and resumes each when what it waits for has come.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class RoutineScheduler {
public:
    enum class Phase { AfterFixedUpdate, AfterUpdate, EndOfFrame };

    RoutineHandle Start(const Component* owner, Routine routine);
    void Resume(Phase phase);
    void StopAllOf(const Component* owner);
    void StopAll();
    size_t RunningCount() const;

private:
    void Step(RoutineState& state);
    void Collect();

    std::vector<std::shared_ptr<RoutineState>> _routines;
    std::vector<std::shared_ptr<RoutineState>> _snapshot;
};

}  // namespace engine
