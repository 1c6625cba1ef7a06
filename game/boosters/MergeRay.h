// One lightning ray of the auto-merge booster: a six-point line from the booster towards a chosen ball, in
// front of the balls, that crackles (its inner points jump sideways and its width flickers) while it lives.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ObjRef.h"
#include "engine/render/LineRenderer.h"
#include "game/board/Piece.h"

namespace engine {
class GameObject;
class LineRenderer;
}  // namespace engine

namespace Tierfall {

class Piece;

class MergeRay {
public:
    static constexpr int POINTS = 6;
    static constexpr float DEPTH = -0.5f;

    MergeRay(Piece* targetPiece, engine::LineRenderer* lineRenderer, const glm::vec4& color);

    void SetColor(const glm::vec4& color);
    // The tip lies at relativeSize of the way from origin to the target ball; point k of the line lies at k/6 of
    // the way from origin to the tip (on the depth plane), then the inner points are shaken by `jitter` along
    // the line's normal as time goes on.
    void UpdateRay(const glm::vec3& origin, float relativeSize, float time = 0.0f);
    void SetJitter(float jitter) { _jitter = jitter; }

    engine::LineRenderer* LineRenderer() const { return _lineRenderer.Get(); }
    Piece* TargetPiece() const { return _targetPiece.Get(); }
    // The spawned effect that carries the line (handed back to its pool when the ray ends).
    engine::ObjRef<engine::GameObject> _effect;

private:
    engine::ObjRef<Piece> _targetPiece;
    engine::ObjRef<engine::LineRenderer> _lineRenderer;
    glm::vec4 _color{1.0f};
    float _jitter = 0.14f;
    float _seed = 0.0f;
};

}  // namespace Tierfall
