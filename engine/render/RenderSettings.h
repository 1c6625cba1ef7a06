// Scene-wide lighting: the ambient colour and the light used when the scene has no Light component.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class RenderSettings {
public:
    static glm::vec3 AmbientLight() { return _ambient; }
    static void SetAmbientLight(const glm::vec3& color) { _ambient = color; }
    // From the upper left, in front of the scene, towards the lower right (the way the light travels).
    static glm::vec3 DefaultLightDirection() { return glm::normalize(glm::vec3(0.35f, -0.55f, 0.75f)); }
    static void Reset() { _ambient = glm::vec3(0.35f); }

private:
    static inline glm::vec3 _ambient{0.35f};
};

}  // namespace engine
