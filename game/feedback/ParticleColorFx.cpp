#include "game/feedback/ParticleColorFx.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"

namespace Tierfall {

void ParticleColorFx::Awake() {
    _particles.clear();
    std::vector<engine::ParticleSystem*> found;
    GetGameObject().GetComponentsInChildren<engine::ParticleSystem>(found, true);
    for (engine::ParticleSystem* system : found) _particles.emplace_back(system);
}

void ParticleColorFx::Play(const std::shared_ptr<engine::Material>& pieceMaterial, const glm::vec4& piecesColor,
                           const glm::vec4& particlesColor) {
    for (const auto& ref : _changeColorPieces) {
        engine::ParticleSystem* system = ref.Get();
        if (!system) continue;
        if (pieceMaterial) system->SetSharedMaterial(pieceMaterial);
        system->SetStartColor(piecesColor);
    }
    for (const auto& ref : _changeColorParticles)
        if (engine::ParticleSystem* system = ref.Get()) system->SetStartColor(particlesColor);
    // Each system plays on its own (the list already holds the children), without what a pooled copy
    // still carried from its last use.
    for (const auto& ref : _particles) {
        if (engine::ParticleSystem* system = ref.Get()) {
            system->Clear(false);
            system->Play(false);
        }
    }
}

}  // namespace Tierfall
