// The ball shader ("Tierfall/Ball", assets/shaders/ball.*) and materials made on it.
#pragma once

#include <memory>

#include <glm/vec4.hpp>

namespace engine {
class Material;
class Shader;
}  // namespace engine

namespace Tierfall {

class BallMaterial {
public:
    static constexpr const char* SHADER_NAME = "Tierfall/Ball";
    /// Loaded from the assets on first use and registered; the engine's "Standard" stands in (logged) when the
    /// files cannot be read.
    static std::shared_ptr<engine::Shader> Shader();
    static std::shared_ptr<engine::Material> Create(const glm::vec4& color, float glossiness = 0.6f,
                                                    float rim = 0.35f);
};

}  // namespace Tierfall
