// The game's particle-effect templates (destroy, merge steps, coins, lightning, cheering ...), built in code
// as the editor would have authored them, and handed to a particles manager's entries.
#pragma once

namespace engine {
class Transform;
}

namespace Tierfall {

class ParticlesManager;

class ParticleTemplates {
public:
    /// Builds one inactive template per kind under `parent` and fills every entry of the manager with them.
    static void Fill(ParticlesManager& manager, engine::Transform* parent = nullptr);
};

}  // namespace Tierfall
