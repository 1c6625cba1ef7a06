#include "game/frame/ServiceLocator.h"

#include <deque>
#include <vector>

namespace Ostrel {

namespace {
// Systems may be removed while a tick runs; each tick walks a copy of the list. The copies are kept, one per
// depth of ticks within ticks, so that steady play allocates nothing.
template <class F>
void ForEachSystem(const std::vector<engine::ObjRef<System>>& systems, F&& f) {
    static std::deque<std::vector<engine::ObjRef<System>>> copies;  // a deque keeps the outer walks' copies in place
    static size_t depth = 0;
    if (copies.size() <= depth) copies.emplace_back();
    std::vector<engine::ObjRef<System>>& snapshot = copies[depth];
    snapshot.assign(systems.begin(), systems.end());
    struct Depth {
        size_t& d;
        ~Depth() { --d; }
    } nested{++depth};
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
