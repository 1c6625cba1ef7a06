// On a particle-effect template: tints some of its systems with a ball's colours (and material), then plays all.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"

namespace engine {
class Material;
class ParticleSystem;
}  // namespace engine

namespace Tierfall {

class ParticleColorFx : public engine::Component {
public:
    /// Gathers every particle system among its children.
    void Awake() override;
    void Play(const std::shared_ptr<engine::Material>& pieceMaterial, const glm::vec4& piecesColor, const glm::vec4& particlesColor);

    // Editor-set.
    std::vector<engine::ObjRef<engine::ParticleSystem>> _changeColorParticles;
    std::vector<engine::ObjRef<engine::ParticleSystem>> _changeColorPieces;

private:
    std::vector<engine::ObjRef<engine::ParticleSystem>> _particles;
};

}  // namespace Tierfall
