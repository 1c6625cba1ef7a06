// Loads the main scene behind the loading screen: the screen stays at least _minTime seconds, and longer
// while the advertising SDK is still starting.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class AsyncOperation;
}

namespace Tierfall {

class LoaderController : public engine::Component {
public:
    void SetMinTime(float seconds) { _minTime = _fullMinTime = seconds; }
    float MinTime() const { return _minTime; }
    // How far the loading is, 0 to 1, for the loading screen's bar: the slower of the minimum time and the
    // scene's own load, so that the bar fills evenly and is full when the main scene comes in.
    float Progress() const;

    void Start() override;
    void Update() override;

private:
    engine::Routine LoadRoutine();

    float _minTime = 2.0f;
    float _fullMinTime = 2.0f;
    std::shared_ptr<engine::AsyncOperation> _load;
};

}  // namespace Tierfall
