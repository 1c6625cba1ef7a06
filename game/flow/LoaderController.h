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
    void SetMinTime(float seconds) { _minTime = seconds; }
    float MinTime() const { return _minTime; }

    void Start() override;
    void Update() override;

private:
    engine::Routine LoadRoutine();

    float _minTime = 2.0f;
    std::shared_ptr<engine::AsyncOperation> _load;
};

}  // namespace Tierfall
