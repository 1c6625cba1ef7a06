// A delay that switches a list of scene objects on (or off) when it ends, after holding them the other way.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjRef.h"
#include "game/frame/Delay.h"

namespace TovPackages::TimerUtils {

class DelayObjectActivation : public Delay {
public:
    DelayObjectActivation() = default;
    DelayObjectActivation(const DelayObjectActivation& other) = default;

    // Set in the scene.
    bool _toActive = true;
    std::vector<engine::ObjRef<engine::GameObject>> _objects;  // missing entries are skipped

    // The first frame: every object the opposite of _toActive, then counting starts when _atStart.
    void Start() override;

protected:
    void EndOfCountdown(Timer& timer) override;

private:
    void SetObjectsActive(bool active);
};

}  // namespace TovPackages::TimerUtils
