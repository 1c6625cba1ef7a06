// The main-thread dispatcher of the request service: every frame it starts at most one queued routine, stops the
// routines asked to stop, and runs at most one queued action (then its callback). It lives on the "DDOL" object.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/frame/SingletonComponent.h"

namespace Tierfall {

class MainThreadCallTools : public Ostrel::HostObjectSingleton<MainThreadCallTools> {
public:
    struct ActionTask {
        std::function<void()> m_willDoAction;
        std::function<void()> m_callBackAction;
    };

    MainThreadCallTools() = default;
    MainThreadCallTools(const MainThreadCallTools&) = delete;
    MainThreadCallTools& operator=(const MainThreadCallTools&) = delete;

    void ExecAction(std::function<void()> action, std::function<void()> callBack = {});
    // Queues the routine under a name (the name StopRoutine takes).
    void StartRoutine(std::string name, engine::Routine ie);
    // Stops, at the next frame, every routine of that name, running or queued.
    void StopRoutine(std::string name);
    // Stops every routine now, running or queued, and forgets the names waiting to stop.
    void StopAllRoutine();

    size_t RunningRoutineCount() const;
    size_t QueuedRoutineCount() const { return m_routineQueue.size(); }

    void Update() override;

private:
    struct NamedRoutine {
        std::string name;
        engine::Routine routine;
    };
    struct Running {
        std::string name;
        engine::RoutineHandle handle;
    };

    std::deque<ActionTask> m_actionTaskQueue;
    std::deque<NamedRoutine> m_routineQueue;
    std::deque<std::string> m_stopRoutineQueue;
    std::vector<Running> _running;
};

}  // namespace Tierfall
