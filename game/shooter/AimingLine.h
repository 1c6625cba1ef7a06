// The line drawn from the ball in the shooter straight down to what lies below it: a normal look in the ball's
// colour and a booster look with its own gradient.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class Gradient;
class LineRenderer;
}  // namespace engine

namespace Tierfall {

class AimingLine : public engine::Component {
public:
    // Length of the line while it appears, in world units, and how long it appears for.
    static constexpr float kOffsetPosition = 11.0f;
    static constexpr float kShowTime = 0.4f;
    static constexpr float kCastRadius = 0.2f;
    static constexpr float kCastDistance = 100.0f;
    static constexpr const char* ANIM_TRIGGER_ACTIVATE = "activate";

    // Scene wiring.
    void SetLineRenderers(engine::LineRenderer* lineRenderer, engine::LineRenderer* boostersLineRenderer);
    // Intermediate points; the line has this many plus two. Negative values count as 0.
    void SetVertexDensity(int vertexDensity);
    int VertexDensity() const { return _vertexDensity; }
    // Phase of the colour gradient; changing it scrolls the colours along the line (animatable).
    void SetColorGradientOffset(float offset) { _colorGradientOffset = offset; }
    float ColorGradientOffset() const { return _colorGradientOffset; }

    void Awake() override;

    // Called by the shooter after each frame's updates while a ball is loaded.
    void UpdateAimingLine();
    // Booster look: the booster line with the given gradient.
    void Show(const engine::Gradient& colorGradient);
    // Normal look: the normal line with its colour keys in lineColor and its own alpha keys.
    void Show(const glm::vec4& lineColor);
    void Hide();

    // Evenly spaced points from start to end (both in this object's space), ends included.
    void SetPositions(const glm::vec3& start, const glm::vec3& end);

    bool FollowsBoard() const { return _updatePoints; }
    engine::LineRenderer* CurrentLineRenderer() const;

private:
    void UpdatePositions();
    void UpdateColorGradientKeys();
    void StartShowRoutine();
    engine::Routine ShowRoutine(engine::ObjRef<engine::Animator> animator);

    engine::ObjRef<engine::LineRenderer> _lineRenderer;
    engine::ObjRef<engine::LineRenderer> _boostersLineRenderer;
    int _vertexDensity = 10;
    float _colorGradientOffset = 0.0f;
    float _lastColorGradientOffset = 0.0f;
    bool _updatePoints = false;
    engine::ObjRef<engine::LineRenderer> _currentLineRenderer;
    engine::RoutineHandle _showRoutine;
};

}  // namespace Tierfall
