// A colour trail behind a ball: it streams while the ball is loaded and in flight, and afterwards only
// while the ball moves fast enough.
#pragma once

#include <vector>

#include "engine/anim/Gradient.h"
#include "engine/core/ObjRef.h"
#include "engine/render/TrailRenderer.h"
#include "game/board/PieceBehavior.h"

namespace Tierfall {

class PieceTrailBehavior : public PieceBehavior {
public:
    void SetTrailRenderer(engine::TrailRenderer* trailRenderer) { _trailRenderer = trailRenderer; }
    engine::TrailRenderer* TrailRenderer() const { return _trailRenderer.Get(); }
    void SetTrailPieceVelocity(float velocity) { _trailPieceVelocity = velocity; }

    /// The trail's captured colours tinted by the ball's particle colour, its width by the ball's scale.
    void InitTrail();
    /// Switches emitting only when it changes.
    void UpdateTrailVisible(bool visible);
    bool IsVisible() const { return _isVisible; }

protected:
    void OnInit() override;
    void OnPieceStateChanged() override;
    void OnUpdate() override;

private:
    engine::ObjRef<engine::TrailRenderer> _trailRenderer;
    float _trailPieceVelocity = 1.0f;
    bool _updateIfIsNeeded = false;
    bool _isVisible = false;
    bool _isBooster = false;
    bool _colorKeysInitialized = false;
    std::vector<engine::GradientColorKey> _colorKeys;
    std::vector<engine::GradientColorKey> _colorKeysTemp;
};

}  // namespace Tierfall
