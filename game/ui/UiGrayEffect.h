// Greys out the graphics of its object (a button shown as unavailable): strength 0 shows their own colours,
// 1 their grey of the same brightness, dimmed a little.
#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/ui/Graphic.h"

namespace UiPackage {

class UiGrayEffect : public engine::Component {
public:
    static constexpr float GREY_DIM = 0.8f;

    void Awake() override;

    float Strength() const { return _strength; }
    // Clamped to 0..1.
    void SetStrength(float strength);

private:
    void Apply();

    struct Target {
        engine::ObjRef<engine::Graphic> graphic;
        glm::vec4 color{1.0f};
    };
    std::vector<Target> _targets;
    float _strength = 0.0f;
};

}  // namespace UiPackage
