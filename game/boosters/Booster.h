// The component on a booster ball's root, beside its Piece: whether the booster is offered and from which
// player level, its colours, and the shooter that loaded it, which it tells when the ball reaches a border.
#pragma once

#include <glm/vec4.hpp>

#include "engine/core/ObjRef.h"
#include "game/board/IBoosterPiece.h"
#include "game/board/Piece.h"
#include "game/shooter/Shooter.h"

namespace engine {
struct Collision;
}

namespace Tierfall {

class Piece;
class Shooter;

class Booster final : public IBoosterPiece {
public:
    static constexpr const char* ANIM_EVENT_DISAPPEAR = "disappear";

    // Template wiring (copied to every pooled ball).
    engine::ObjRef<Piece> _piece;
    glm::vec4 _color{1.0f};          // the button's icon and the ball's glow
    glm::vec4 _particleColor{1.0f};  // rays, sparks, aiming line
    bool _enabled = true;
    int32_t _levelActivation = 0;

    Piece* GetPiece() const { return _piece.Get(); }
    const glm::vec4& Color() const { return _color; }
    const glm::vec4& ParticleColor() const { return _particleColor; }
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }
    int32_t LevelActivation() const { return _levelActivation; }
    void SetLevelActivation(int32_t level) { _levelActivation = level; }

    // Listens to its ball's contacts.
    void Start() override;
    void OnDestroy() override;
    void SetShooter(Shooter* shooter) { _shooter = shooter; }
    Shooter* GetShooter() const { return _shooter.Get(); }
    void GoToDisappear() override;
    void OnCollisionOther(const engine::Collision& collision);

private:
    engine::ObjRef<Shooter> _shooter;
    int _subscription = 0;
};

}  // namespace Tierfall
