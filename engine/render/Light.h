// A directional light: it shines along its object's forward axis with a colour and an intensity.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Light final : public Component {
public:
    glm::vec3 Color() const { return _color; }
    void SetColor(const glm::vec3& color) { _color = color; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    // The way the light travels, in world space.
    glm::vec3 Direction() const;

    // The first active light of the loaded scenes, or null.
    static Light* Main();

private:
    glm::vec3 _color{1.0f};
    float _intensity = 1.0f;
};

}  // namespace engine
