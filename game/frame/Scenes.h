// Scene names, and the serialisable reference to a scene that the loader is given.
#pragma once

#include <string>

namespace Ostrel {

struct Scenes {
    static constexpr const char* TOV_LOADER = "TovLoader";
    static constexpr const char* TOV_MAIN = "TovMain";
};

struct SceneField {
    std::string m_SceneName;
    std::string m_ScenePath;

    const std::string& SceneName() const { return m_SceneName; }
    const std::string& ScenePath() const { return m_ScenePath; }
    operator std::string() const { return m_SceneName; }
};

}  // namespace Ostrel
