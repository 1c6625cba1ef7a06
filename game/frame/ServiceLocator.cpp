#include "game/frame/ServiceLocator.h"

namespace Ostrel {

namespace {
// Systems may be removed while a tick runs; each tick walks a copy of the list.
template <class F>
void ForEachSystem(const std::vector<engine::ObjRef<System>>& systems, F&& f) {
    std::vector<engine::ObjRef<System>> snapshot = systems;
    for (auto& ref : snapshot)
        if (System* s = ref.Get()) f(*s);
}
}  // namespace

void ServiceLocator::Update() {
    if (!_isReady) {
        // The readiness check is the only work of the frame in which it runs.
        bool all = true;
        for (auto& ref : _systems) {
            if (System* s = ref.Get(); s && !s->IsReady()) {
                all = false;
                break;
            }
        }
        if (all) {
            _isReady = true;
            engine::Debug::Log("ServiceLocator: registry ready with " + std::to_string(_systems.size()) +
                               " systems");
        }
        return;
    }
    ForEachSystem(_systems, [](System& s) { s.OnUpdate(); });
}

void ServiceLocator::LateUpdate() {
    ForEachSystem(_systems, [](System& s) { s.OnLateUpdate(); });
}

void ServiceLocator::FixedUpdate() {
    ForEachSystem(_systems, [](System& s) { s.OnFixedUpdate(); });
}

void ServiceLocator::OnApplicationFocus(bool hasFocus) {
    ForEachSystem(_systems, [&](System& s) { s._OnApplicationFocus(hasFocus); });
}

void ServiceLocator::OnApplicationPause(bool pauseStatus) {
    ForEachSystem(_systems, [&](System& s) { s._OnApplicationPause(pauseStatus); });
}

void ServiceLocator::OnGameLoaded() {
    ForEachSystem(_systems, [](System& s) { s.OnGameLoaded(); });
}

}  // namespace Ostrel
