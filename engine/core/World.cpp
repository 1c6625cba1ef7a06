/*
 * Owns the game objects and drives them: Frame reads the clock, advances scene loads, then runs
 * starts, fixed steps, updates, routines and rendering. Destruction has two stages. Marking runs
 * the callbacks, releases the slot and leaves null in the component lists; FlushDestroyed later
 * frees the memory and closes the gaps. Until that flush the lists only grow or gain nulls, so
 * index loops over them hold while callbacks create or mark things. Only one World may exist at a
 * time, and Current returns it.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
World* g_current = nullptr;
// Goes up with each World made, so a kept value tells whether it belongs to the present one.
int g_generation = 0;
}

World::World() : _clock(std::make_unique<FixedClock>()) {
    TF_ASSERT(!g_current, "only one World at a time");
    g_current = this;
    ++g_generation;
    Time::Reset();
}

World::~World() {
    _shuttingDown = true;
    // Tear down in reverse creation order, so that what was built last goes first.
    for (auto it = _components.rbegin(); it != _components.rend(); ++it) {
        Component* c = *it;
        if (!c || c->IsDestroyed()) continue;
        if (c->_activeEnabled) {
            c->_activeEnabled = false;
            c->OnDisable();
        }
    }
    // A second pass, so that the OnDisable calls above are finished before this loop releases the
    // first component's slot.
    for (auto it = _components.rbegin(); it != _components.rend(); ++it) {
        Component* c = *it;
        if (!c || c->IsDestroyed()) continue;
        // A component whose object was never active had no Awake and so gets no OnDestroy.
        if (c->_awoken) c->OnDestroy();
        for (auto& m : _modules) m->OnObjectDestroyed(*c);
        c->ReleaseSlot();
    }
    _routines.StopAll();
    for (auto it = _objects.rbegin(); it != _objects.rend(); ++it) (*it)->ReleaseSlot();
    _objects.clear();
    _components.clear();
    _updaters.clear();
    _lateUpdaters.clear();
    _fixedUpdaters.clear();
    _typeIndexes.clear();
    _modules.clear();
    // Cleared after the objects and modules are gone, so their destructors can still reach
    // Current.
    g_current = nullptr;
}

World& World::Current() {
    TF_ASSERT(g_current, "no World exists");
    return *g_current;
}

bool World::Exists() { return g_current != nullptr; }
int World::Generation() { return g_generation; }

void World::SetClock(std::unique_ptr<Clock> clock) {
    _clock = std::move(clock);
    // The new clock has its own zero; without this reading the next frame's delta would be the
    // difference between two unrelated clocks.
    _lastClock = _clock->Now();
}

GameObject* World::CreateObject(std::string name, Scene* scene) {
    auto object = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = object.get();
    raw->SetName(std::move(name));
    raw->_scene = scene;
    if (scene) scene->_roots.push_back(raw);
    _objects.push_back(std::move(object));
    auto transform = std::make_unique<Transform>();
    // Hierarchy and destruction code uses the transform without a null check, so an object has one
    // before it is handed out.
    raw->_transform = transform.get();
    raw->AttachComponent(std::move(transform), nullptr, detail::FramePhasesOf<Transform>());
    return raw;
}

void World::RegisterComponent(Component& component) {
    _components.push_back(&component);
    // A component is listed only for the phases it takes part in, and registration order is the
    // order of its calls.
    if (component._phases & detail::kUpdatePhase) _updaters.push_back(&component);
    if (component._phases & detail::kLateUpdatePhase) _lateUpdaters.push_back(&component);
    if (component._phases & detail::kFixedUpdatePhase) _fixedUpdaters.push_back(&component);
}

// Brings components in line with the object's active state, then does the same for its children.
// Awake comes once, at the first refresh that finds the object active; OnEnable and OnDisable come
// only when the wanted state differs from the last one reported. A disabled component on an active
// object therefore gets Awake but no OnEnable.
void World::RefreshActivation(GameObject& object) {
    if (object.IsDestroyed()) return;
    const bool active = object.ActiveInHierarchy();
    // Index loop: a callback may add components to this object.
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component* c = object._components[i].get();
        if (c->IsDestroyed()) continue;
        if (active && !c->_awoken) {
            // Set before the call, so that a refresh started from inside Awake does not run it
            // again.
            c->_awoken = true;
            c->Awake();
            if (object.IsDestroyed()) return;
        }
        // Worked out after Awake, which may have changed _enabled.
        const bool want = active && c->_enabled && c->_awoken;
        if (want != c->_activeEnabled) {
            c->_activeEnabled = want;
            if (want) {
                // Start is not called here; the flag makes the next RunStarts look for it.
                if (!c->_started) _startsPending = true;
                c->OnEnable();
            } else {
                c->OnDisable();
            }
        }
        // Depends on the object being inactive: disabling just the component leaves its routines
        // running.
        if (!active) _routines.StopAllOf(c);
    }
    // A callback may re-parent children, so the walk takes a copy of the list: on the stack for the usual few.
    const std::vector<Transform*>& live = object.GetTransform().Children();
    constexpr size_t kInlineChildren = 16;
    if (live.size() > kInlineChildren) {
        const std::vector<Transform*> children = live;
        for (Transform* child : children) RefreshActivation(child->GetGameObject());
        return;
    }
    std::array<Transform*, kInlineChildren> children;
    // Only the first count entries of the array are filled; the rest must not be read.
    const size_t count = live.size();
    std::copy(live.begin(), live.end(), children.begin());
    for (size_t i = 0; i < count; ++i) RefreshActivation(children[i]->GetGameObject());
}

void World::StopRoutinesOf(GameObject& object) {
    for (auto& c : object._components) _routines.StopAllOf(c.get());
}

void World::ScheduleDestroy(Object& object, float delay) {
    // Release lets it through, and the end of the frame skips it.
    TF_ASSERT(!dynamic_cast<const Transform*>(&object),
              "Destroying the transform is not allowed; destroy the object instead");
    if (delay > 0.0f) {
        // Stored as slot and generation, not as a pointer, because the object may be gone when its
        // time comes. The due time is in scaled time, so it does not come nearer while the time
        // scale is 0.
        _delayed.push_back({Time::CurrentTime() + delay, {object.InstanceId(), object.Generation()}});
        return;
    }
    // An object asked for twice is queued once.
    if (std::find(_destroyQueue.begin(), _destroyQueue.end(), &object) == _destroyQueue.end())
        _destroyQueue.push_back(&object);
}

void World::MarkComponentDestroyed(Component& c) {
    if (c.IsDestroyed()) return;
    if (c._activeEnabled) {
        c._activeEnabled = false;
        c.OnDisable();
    }
    if (c._awoken) c.OnDestroy();
    _routines.StopAllOf(&c);
    for (auto& m : _modules) m->OnObjectDestroyed(c);
    // Released after the callbacks and module notices, which thus still see a component that holds
    // its slot.
    c.ReleaseSlot();
    auto it = std::find(_components.begin(), _components.end(), &c);
    // Nulled, not erased: erasing would shift the next component into an index that a running loop
    // has already passed, and would put the positions kept in the type indexes out of step.
    if (it != _components.end()) *it = nullptr;
    auto unlist = [&c](std::vector<Component*>& list) {
        // Searched from the end: a component destroyed soon after it was made is near there.
        for (size_t i = list.size(); i-- > 0;)
            if (list[i] == &c) {
                list[i] = nullptr;
                return;
            }
    };
    // Tests the same phase bits as RegisterComponent, so only lists that hold the component are
    // searched.
    if (c._phases & detail::kUpdatePhase) unlist(_updaters);
    if (c._phases & detail::kLateUpdatePhase) unlist(_lateUpdaters);
    if (c._phases & detail::kFixedUpdatePhase) unlist(_fixedUpdaters);
    _freePending = true;
}

void World::MarkDestroyed(GameObject& object) {
    if (object.IsDestroyed()) return;
    // A copy, since each child marked takes itself out of the live list. Children go first, while
    // their parent is still whole.
    std::vector<Transform*> children = object.GetTransform().Children();
    for (Transform* child : children) MarkDestroyed(child->GetGameObject());
    for (auto& c : object._components) MarkComponentDestroyed(*c);
    // Unlink from the hierarchy and the scene.
    Transform& t = object.GetTransform();
    if (Transform* parent = t._parent) {
        auto& siblings = parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
        t._parent = nullptr;
        t.Touch();
    } else if (object._scene) {
        auto& roots = object._scene->_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), &object), roots.end());
    }
    object._scene = nullptr;
    for (auto& m : _modules) m->OnObjectDestroyed(object);
    object.ReleaseSlot();
    _freePending = true;
}

void World::DestroyNow(Object& object) {
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        MarkDestroyed(*go);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (!TF_VERIFY(!dynamic_cast<Transform*>(c),
                       "Destroying the transform is not allowed; destroy the object instead"))
            return;
        MarkComponentDestroyed(*c);
    }
    // Flushes everything queued or marked so far, not just this object; pointers to it dangle once
    // this returns.
    FlushDestroyed();
}

void World::MoveToScene(GameObject& root, Scene* scene) {
    // A child has no scene of its own and follows its root, so only roots can be moved.
    if (root.GetTransform().Parent() || root._scene == scene) return;
    if (root._scene) {
        auto& roots = root._scene->_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), &root), roots.end());
    }
    root._scene = scene;
    scene->_roots.push_back(&root);
}

void World::DestroySceneObjects(Scene& scene) {
    // A copy, because MarkDestroyed removes each root from the scene's list. The objects are only
    // marked here; their memory waits for the next flush.
    std::vector<GameObject*> roots = scene._roots;
    for (GameObject* root : roots) MarkDestroyed(*root);
    scene._roots.clear();
}

bool World::InSearchableScene(const GameObject& object) const {
    Scene* scene = object.GetScene();
    return scene && scene->IsLoaded();
}

void World::RunStarts() {
    // Only a component that became enabled can need its Start; most frames none did.
    if (!_startsPending) return;
    // Cleared before the loop, so a component enabled by some Start raises it again and is caught
    // by the next call if the index has already passed it. Components appended meanwhile are
    // reached in this same pass.
    _startsPending = false;
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i];
        if (c && !c->_started && c->_activeEnabled && !c->IsDestroyed()) {
            c->_started = true;
            c->Start();
        }
    }
}

void World::FixedStep() {
    // While this is set, Time::DeltaTime returns the fixed step, also for the modules and routines
    // run below.
    Time::_inFixedStep = true;
    ++Time::_fixedStepCount;
    Time::_fixedTime += Time::_fixedDeltaTime;
    for (size_t i = 0; i < _fixedUpdaters.size(); ++i) {
        Component* c = _fixedUpdaters[i];
        if (c && c->_started && c->_activeEnabled) c->FixedUpdate();
    }
    for (size_t i = 0; i < _modules.size(); ++i) _modules[i]->PhysicsStep(Time::_fixedDeltaTime);
    // A separate loop, so that all modules have finished their physics step before the first one
    // is told it is over.
    for (size_t i = 0; i < _modules.size(); ++i) _modules[i]->AfterPhysicsStep();
    _routines.Resume(RoutineScheduler::Phase::AfterFixedUpdate);
    Time::_inFixedStep = false;
}

void World::Frame() {
    const double now = _clock->Now();
    double dt = now - _lastClock;
    _lastClock = now;
    // A clock that runs backwards counts as no time, and a long stall is cut short: with the
    // default maximum, 2 seconds count as a third of a second. Realtime below still takes the
    // uncut reading.
    if (dt < 0.0) dt = 0.0;
    if (dt > Time::_maximumDeltaTime) dt = Time::_maximumDeltaTime;

    ++Time::_frameCount;
    Time::_realtime = now;
    Time::_unscaledDeltaTime = static_cast<float>(dt);
    Time::_deltaTime = static_cast<float>(dt * Time::_timeScale);
    Time::_unscaledTime += dt;
    Time::_time += Time::_deltaTime;

    // Done before RunStarts, so that components of a scene activated now get their Start ahead of
    // this frame's updates.
    _scenes.AdvanceLoads();
    for (size_t i = 0; i < _modules.size(); ++i) _modules[i]->BeginFrame();
    RunStarts();

    // Fixed steps catch game time up; a frame takes at most _maxStepsPerFrame of them.
    int steps = 0;
    // With frames of 1/60 s and steps of 0.02 s, the first frame reaches about 0.017 and runs no
    // step; the second reaches about 0.033 and runs one. The tiny allowance keeps rounding from
    // putting off a step that is just due.
    while (Time::_fixedTime + Time::_fixedDeltaTime <= Time::_time + 1e-9) {
        // Still behind after the most steps allowed: the remaining time is dropped, so no backlog
        // is carried into the next frame.
        if (steps == _maxStepsPerFrame) {
            Time::_fixedTime = Time::_time;
            break;
        }
        FixedStep();
        // Whatever a step enabled gets its Start before the next step or the updates.
        RunStarts();
        ++steps;
    }

    for (size_t i = 0; i < _updaters.size(); ++i) {
        Component* c = _updaters[i];
        // A component made during this loop has not started yet, so its first Update waits for the
        // next frame.
        if (c && c->_started && c->_activeEnabled) c->Update();
    }
    _routines.Resume(RoutineScheduler::Phase::AfterUpdate);
    for (size_t i = 0; i < _lateUpdaters.size(); ++i) {
        Component* c = _lateUpdaters[i];
        if (c && c->_started && c->_activeEnabled) c->LateUpdate();
    }
    // This only queues what is due; those objects still exist while the modules render and go in
    // the flush at the end of the frame.
    ProcessDelayedDestroys();
    for (size_t i = 0; i < _modules.size(); ++i) _modules[i]->Render();
    _routines.Resume(RoutineScheduler::Phase::EndOfFrame);
    for (size_t i = 0; i < _modules.size(); ++i) _modules[i]->EndFrame();
    FlushDestroyed();
}

void World::ProcessDelayedDestroys() {
    for (size_t i = 0; i < _delayed.size();) {
        if (_delayed[i].first <= Time::_time) {
            // Gives null when the object was destroyed in the meantime, and the entry is then just
            // dropped.
            Object* o = detail::ResolveSlot(_delayed[i].second.slot, _delayed[i].second.generation);
            if (o) ScheduleDestroy(*o, 0.0f);
            _delayed.erase(_delayed.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

void World::FlushDestroyed() {
    // Callbacks of destroyed objects may destroy more; loop until the queue stays empty.
    while (!_destroyQueue.empty()) {
        std::vector<Object*> queue;
        // Callbacks may add to _destroyQueue, so the walk goes over a batch that they cannot
        // touch.
        queue.swap(_destroyQueue);
        for (Object* o : queue) {
            // A queued child may have been marked along with its parent earlier on; it can still
            // be read because nothing in this loop frees memory.
            if (o->IsDestroyed()) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                MarkDestroyed(*go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                if (!dynamic_cast<Transform*>(c)) MarkComponentDestroyed(*c);
            }
        }
    }
    if (!_freePending) return;
    _freePending = false;
    // Free what was marked: components of live objects, then whole objects.
    for (auto& object : _objects) {
        if (object->IsDestroyed()) continue;
        auto& list = object->_components;
        for (size_t i = 0; i < list.size();) {
            if (list[i]->IsDestroyed()) {
                list.erase(list.begin() + static_cast<long>(i));
                // _cloners runs parallel to _components, so entry i must leave both.
                object->_cloners.erase(object->_cloners.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
    }
    // Freeing an object frees its components too; their entries in the World's lists were nulled
    // when they were marked.
    std::erase_if(_objects, [](const std::unique_ptr<GameObject>& o) { return o->IsDestroyed(); });
    CompactComponents();
}

void World::CompactComponents() {
    // Slots of destroyed components close up; the type indexes follow them instead of casting everything again.
    std::vector<size_t> moved(_components.size());
    size_t kept = 0;
    for (size_t i = 0; i < _components.size(); ++i) {
        // Records where each entry will land: for A, null, B the positions are 0, 1, 1 and kept
        // ends at 2, so B moves from 2 to 1.
        moved[i] = kept;
        if (_components[i]) ++kept;
    }
    for (auto& entry : _typeIndexes) {
        TypeIndex& index = entry.second;
        // Hits on nulled entries go first, or the next line would give them the position of a
        // neighbour. This reads the old positions, so _components may be compacted only
        // afterwards.
        std::erase_if(index.hits, [this](const auto& hit) { return _components[hit.first] == nullptr; });
        for (auto& hit : index.hits) hit.first = moved[hit.first];
        // The count already scanned shrinks by the gaps before it: with A, null, B a count of 2
        // becomes 1. A full count of 3 has no entry in moved and becomes kept, which is 2.
        index.scanned = index.scanned < _components.size() ? moved[index.scanned] : kept;
    }
    std::erase(_components, nullptr);
    std::erase(_updaters, nullptr);
    std::erase(_lateUpdaters, nullptr);
    std::erase(_fixedUpdaters, nullptr);
}

// Unlike the update loops, this does not ask for _started, so an enabled component still waiting
// for its Start is told as well.
void World::SendApplicationFocus(bool hasFocus) {
    for (size_t i = 0; i < _components.size(); ++i)
        if (Component* c = _components[i]; c && c->_activeEnabled) c->OnApplicationFocus(hasFocus);
}

void World::SendApplicationPause(bool paused) {
    for (size_t i = 0; i < _components.size(); ++i)
        if (Component* c = _components[i]; c && c->_activeEnabled) c->OnApplicationPause(paused);
}

// Only tells the components; OnDisable and OnDestroy follow when they are destroyed or the World
// is torn down.
void World::SendApplicationQuit() {
    for (size_t i = 0; i < _components.size(); ++i)
        if (Component* c = _components[i]; c && c->_activeEnabled) c->OnApplicationQuit();
}

}  // namespace engine
