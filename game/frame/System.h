// Base of every long-lived service held by the registry; each hook has a do-nothing default.
#pragma once

#include "engine/core/Component.h"

namespace Ostrel {

class System : public engine::Component {
public:
    virtual bool IsReady() const { return true; }
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void _OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void _OnApplicationPause(bool /*pauseStatus*/) {}
    virtual void OnGameLoaded() {}
    // Declared for symmetry with OnGameLoaded; the frame never calls it.
    virtual void OnSceneLoaded() {}
};

}  // namespace Ostrel
