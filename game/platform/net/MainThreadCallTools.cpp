/*
 * Collects routines, stop requests and actions in queues that Update works through once per frame.
 * Started routines move to _running with their name and handle, which is how a later stop finds
 * them.
 */
#include "game/platform/net/MainThreadCallTools.h"

#include <algorithm>

namespace Tierfall {

void MainThreadCallTools::ExecAction(std::function<void()> action, std::function<void()> callBack) {
    m_actionTaskQueue.push_back({std::move(action), std::move(callBack)});
}

void MainThreadCallTools::StartRoutine(std::string name, engine::Routine ie) {
    m_routineQueue.push_back({std::move(name), std::move(ie)});
}

void MainThreadCallTools::StopRoutine(std::string name) { m_stopRoutineQueue.push_back(std::move(name)); }

// Takes effect at once, without waiting for Update. Queued actions are left in place and still
// run.
void MainThreadCallTools::StopAllRoutine() {
    for (Running& r : _running) r.handle.Stop();
    _running.clear();
    m_routineQueue.clear();
    m_stopRoutineQueue.clear();
}

size_t MainThreadCallTools::RunningRoutineCount() const {
    return static_cast<size_t>(
        std::count_if(_running.begin(), _running.end(), [](const Running& r) { return r.handle.IsRunning(); }));
}

void MainThreadCallTools::Update() {
    std::erase_if(_running, [](const Running& r) { return !r.handle.IsRunning(); });
    if (!m_routineQueue.empty()) {
        NamedRoutine next = std::move(m_routineQueue.front());
        m_routineQueue.pop_front();
        engine::RoutineHandle handle = StartCoroutine(std::move(next.routine));
        // A routine that ended within its first step needs no entry.
        if (handle.IsRunning()) _running.push_back({std::move(next.name), handle});
    }
    // Runs after the start above, so a routine started this frame can be stopped in the same
    // frame. One queued after the StopRoutine call but before this point is stopped too.
    while (!m_stopRoutineQueue.empty()) {
        const std::string name = std::move(m_stopRoutineQueue.front());
        m_stopRoutineQueue.pop_front();
        for (Running& r : _running)
            if (r.name == name) r.handle.Stop();
        std::erase_if(m_routineQueue, [&](const NamedRoutine& r) { return r.name == name; });
    }
    if (!m_actionTaskQueue.empty()) {
        ActionTask task = std::move(m_actionTaskQueue.front());
        // Removed before it runs, so an action may queue another one, which waits for a later
        // frame.
        m_actionTaskQueue.pop_front();
        if (task.m_willDoAction) task.m_willDoAction();
        if (task.m_callBackAction) task.m_callBackAction();
    }
}

}  // namespace Tierfall
