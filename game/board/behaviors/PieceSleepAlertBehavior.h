// Debug aid: while the debug switch is on, the ball shows a plain material coloured by whether its body
// sleeps (red) or is awake (green).
#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "engine/core/ObjRef.h"
#include "game/board/PieceBehavior.h"

namespace engine {
class Material;
}
namespace Ostrel {
class GameSettingsSystem;
}

namespace Tierfall {

struct GameDebugSettings;

class PieceSleepAlertBehavior : public PieceBehavior {
public:
    void SetMaterial(std::shared_ptr<engine::Material> material) { _material = std::move(material); }
    /// Follows the debug switch: shows the alert material when it turns on, restores the ball's when off.
    void CheckActive();
    void Activate();
    void Deactivate();
    bool IsAlertActive() const { return active; }

    glm::vec4 _sleepColor{1.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 _awakeColor{0.0f, 1.0f, 0.0f, 1.0f};

protected:
    void OnInit() override;
    void OnUpdate() override { CheckActive(); }
    void OnFixedUpdate() override;

private:
    std::shared_ptr<engine::Material> _material;
    bool active = false;
    // The debug settings are read through their system, which may be replaced or go away.
    engine::ObjRef<Ostrel::GameSettingsSystem> _gameDebugSettings;
    const GameDebugSettings* DebugSettings() const;
    std::shared_ptr<engine::Material> _pieceOriginalMaterial;
};

}  // namespace Tierfall
