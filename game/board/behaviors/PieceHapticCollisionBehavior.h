// A haptic tap when a ball lands or hits something hard; one pair of objects taps at most once per
// half second.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjRef.h"
#include "game/board/PieceBehavior.h"

namespace Tierfall {

class HapticManager;

class PieceHapticCollisionBehavior : public PieceBehavior {
public:
    void AddHaptic(const engine::Collision& collision);
    /// Objects that may not tap again yet.
    size_t PendingCount() const { return _collisionDictionary.size(); }

protected:
    void OnInit() override;
    void OnUpdate() override;
    void OnCollision(const engine::Collision& collision) override;

private:
    float _hapticTimeBetweenCollisions = 0.5f;
    float _velocityBallForCollision = 2.0f;
    engine::ObjRef<HapticManager> _hapticManager;
    // The other object and the seconds left before it may tap again; a handful at most, so a plain list.
    std::vector<std::pair<engine::ObjRef<engine::GameObject>, float>> _collisionDictionary;
};

}  // namespace Tierfall
