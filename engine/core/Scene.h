// Scenes: named sets of root objects, built by registered builder functions, loaded single or additively.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    const std::string& Name() const { return _name; }
    int Handle() const { return _handle; }
    bool IsLoaded() const { return _loaded; }
    int RootCount() const { return static_cast<int>(_roots.size()); }
    const std::vector<GameObject*>& GetRootGameObjects() const { return _roots; }

private:
    friend class SceneManager;
    friend class World;
    friend class GameObject;
    friend class Transform;
    std::string _name;
    int _handle = 0;
    bool _loaded = false;
    std::vector<GameObject*> _roots;
};

enum class LoadSceneMode { Single, Additive };

// The progress of a background load; activation waits at 0.9 while AllowSceneActivation is false.
class AsyncOperation {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }

private:
    friend class SceneManager;
    std::string _sceneName;
    LoadSceneMode _mode = LoadSceneMode::Single;
    float _progress = 0.0f;
    bool _done = false;
    bool _allowActivation = true;
    int _startFrame = 0;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    void RegisterScene(const std::string& name, Builder builder);
    bool HasScene(const std::string& name) const;

    // Builds the scene now. False (with a log line) for an unknown name.
    bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    void UnloadScene(Scene* scene);

    Scene* GetActiveScene() const { return _active; }
    bool SetActiveScene(Scene* scene);
    int SceneCount() const { return static_cast<int>(_loaded.size()); }
    Scene* GetSceneAt(int index) const { return _loaded.at(index).get(); }
    Scene* GetSceneByName(const std::string& name) const;
    // The scene that holds objects kept across loads; it is not counted among the loaded scenes.
    Scene* PersistentScene() const;
    // The scene new objects go to: the one being built, or the active one.
    Scene* TargetScene() const;

    void AdvanceLoads();  // once per frame
    void UnloadAll();

private:
    friend class World;
    Scene* Build(const std::string& name, LoadSceneMode mode);

    std::vector<std::pair<std::string, Builder>> _builders;
    std::vector<std::unique_ptr<Scene>> _loaded;
    std::vector<std::shared_ptr<AsyncOperation>> _pending;
    std::unique_ptr<Scene> _persistent;
    std::vector<Scene*> _building;
    Scene* _active = nullptr;
    int _nextHandle = 1;
};

}  // namespace engine
