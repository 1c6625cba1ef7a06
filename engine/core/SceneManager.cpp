/*
 * Keeps a table of builder functions by name and makes scenes by running them. Immediate and
 * background loads both end in Build, which puts the new scene on a stack while its builder runs,
 * so that TargetScene sends new objects there. A background load is just a pending record that
 * AdvanceLoads moves on once per frame. Unloading has World destroy the scene's objects before the
 * Scene itself is freed.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    for (auto& entry : _builders) {
        if (entry.first == name) {
            entry.second = std::move(builder);
            return;
        }
    }
    _builders.emplace_back(name, std::move(builder));
}

bool SceneManager::HasScene(const std::string& name) const {
    return std::any_of(_builders.begin(), _builders.end(), [&](const auto& e) { return e.first == name; });
}

Scene* SceneManager::Build(const std::string& name, LoadSceneMode mode) {
    auto it = std::find_if(_builders.begin(), _builders.end(), [&](const auto& e) { return e.first == name; });
    if (it == _builders.end()) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return nullptr;
    }
    // The name was looked up first, so a single load of an unknown name leaves the loaded scenes
    // as they are.
    if (mode == LoadSceneMode::Single) {
        while (!_loaded.empty()) UnloadScene(_loaded.back().get());
    }
    auto scene = std::make_unique<Scene>();
    scene->_name = name;
    scene->_handle = _nextHandle++;
    Scene* raw = scene.get();
    _loaded.push_back(std::move(scene));
    // An additive load becomes active only when no scene is; its objects still reach it through
    // the _building stack.
    if (mode == LoadSceneMode::Single || !_active) _active = raw;
    // Loaded from the start of its build: components woken while it is built can find each other.
    raw->_loaded = true;
    _building.push_back(raw);
    // RegisterScene can reallocate _builders or replace this very entry, so the call runs on a
    // copy.
    Builder builder = it->second;  // a builder may register scenes
    builder(*raw);
    _building.pop_back();
    return raw;
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { return Build(name, mode) != nullptr; }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->_sceneName = name;
    op->_mode = mode;
    op->_startFrame = Time::FrameCount();
    if (!HasScene(name)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered");
        op->_done = true;
        op->_progress = 1.0f;
        return op;
    }
    _pending.push_back(op);
    return op;
}

void SceneManager::AdvanceLoads() {
    // Loading takes a frame; activation then waits at 0.9 for permission.
    for (size_t i = 0; i < _pending.size();) {
        auto op = _pending[i];
        // A load asked for in frame 10 is passed over while the count is still 10 and goes on in
        // frame 11.
        if (Time::FrameCount() <= op->_startFrame) {
            ++i;
            continue;
        }
        op->_progress = 0.9f;
        if (!op->_allowActivation) {
            ++i;
            continue;
        }
        // Taken out before Build, since the builder may queue further loads and grow _pending. The
        // index stays, because the next entry has moved into this place.
        _pending.erase(_pending.begin() + static_cast<long>(i));
        Build(op->_sceneName, op->_mode);
        op->_progress = 1.0f;
        op->_done = true;
    }
}

void SceneManager::UnloadScene(Scene* scene) {
    if (!scene) return;
    auto it = std::find_if(_loaded.begin(), _loaded.end(), [&](const auto& s) { return s.get() == scene; });
    if (it == _loaded.end()) return;
    World::Current().DestroySceneObjects(*scene);
    scene->_loaded = false;
    // Keeps the Scene alive until return, as its address is still compared below.
    std::unique_ptr<Scene> owned = std::move(*it);
    _loaded.erase(it);
    // The longest-loaded remaining scene takes over as active.
    if (_active == scene) _active = _loaded.empty() ? nullptr : _loaded.front().get();
}

void SceneManager::UnloadAll() {
    while (!_loaded.empty()) UnloadScene(_loaded.back().get());
    // The persistent scene loses its objects but stays usable; it is not in _loaded, so single
    // loads pass it by.
    if (_persistent) World::Current().DestroySceneObjects(*_persistent);
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->_loaded) return false;
    _active = scene;
    return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& s : _loaded)
        if (s->_name == name) return s.get();
    return nullptr;
}

Scene* SceneManager::PersistentScene() const {
    if (!_persistent) {
        auto& self = const_cast<SceneManager&>(*this);
        self._persistent = std::make_unique<Scene>();
        self._persistent->_name = "DontDestroyOnLoad";
        // Loaded scenes count their handles up from 1, so -1 cannot clash with them.
        self._persistent->_handle = -1;
        self._persistent->_loaded = true;
    }
    return _persistent.get();
}

Scene* SceneManager::TargetScene() const {
    // Builders may load scenes themselves; the innermost build gets the objects.
    if (!_building.empty()) return _building.back();
    if (_active) return _active;
    // Objects made before any scene was loaded (tests, tools) go to an untitled scene.
    auto& self = const_cast<SceneManager&>(*this);
    auto scene = std::make_unique<Scene>();
    scene->_name = "Untitled";
    scene->_handle = self._nextHandle++;
    scene->_loaded = true;
    self._active = scene.get();
    self._loaded.push_back(std::move(scene));
    return self._active;
}

}  // namespace engine
