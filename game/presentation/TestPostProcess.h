// A check of the effect path by eye: every image of its camera goes through its material at a quarter of the size
// and back, while the component is enabled.
#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Material;
}

namespace Tierfall {

class SimpleBlurPostProcessEffect;

class TestPostProcess : public engine::Component {
public:
    // Scene wiring (before creation).
    std::shared_ptr<engine::Material> _postProcessMaterial;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<SimpleBlurPostProcessEffect> _effect;
};

}  // namespace Tierfall
