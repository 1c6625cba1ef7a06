/*
 * Draws a jagged line from a moving origin towards a ball by recomputing all its points on each
 * UpdateRay call. The shape depends only on the time passed in, the target's id and the jitter, so
 * no state builds up between calls.
 */
#include "game/boosters/MergeRay.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "game/board/Piece.h"

namespace Tierfall {

MergeRay::MergeRay(Piece* targetPiece, engine::LineRenderer* lineRenderer, const glm::vec4& color)
    : _targetPiece(targetPiece), _lineRenderer(lineRenderer) {
    // Each ray crackles on its own beat, told apart by its target's identity.
    _seed = targetPiece ? static_cast<float>(targetPiece->PieceId() % 997) * 0.37f : 0.0f;
    if (lineRenderer) {
        lineRenderer->SetUseWorldSpace(true);
        lineRenderer->SetPositionCount(POINTS);
    }
    SetColor(color);
}

void MergeRay::SetColor(const glm::vec4& color) {
    _color = color;
    if (engine::LineRenderer* line = _lineRenderer.Get())
        line->SetColors(glm::vec4(1.0f, 1.0f, 1.0f, color.a), glm::vec4(glm::vec3(color), color.a * 0.85f));
}

// Once the line or the target is gone the call returns early, leaving the last drawn shape
// untouched.
void MergeRay::UpdateRay(const glm::vec3& origin, float relativeSize, float time) {
    engine::LineRenderer* line = _lineRenderer.Get();
    const Piece* target = _targetPiece.Get();
    if (!line || !target) return;
    const glm::vec3 to = target->GetTransform().Position();
    const glm::vec3 tip = origin + (to - origin) * relativeSize;
    const glm::vec3 from(origin.x, origin.y, DEPTH);
    const glm::vec3 end(tip.x, tip.y, DEPTH);
    glm::vec3 normal(-(end.y - from.y), end.x - from.x, 0.0f);
    const float length = glm::length(normal);
    // When origin and tip coincide there is no direction to normalise; a zero normal avoids
    // dividing by zero and leaves the points unshaken.
    normal = length > 1e-5f ? normal / length : glm::vec3(0.0f);
    // A new shape about twenty times a second: the points jump rather than glide, as a spark does.
    const float beat = std::floor(time * 20.0f) + _seed;
    line->SetPositionCount(POINTS);
    for (int k = 0; k < POINTS; ++k) {
        glm::vec3 p = from + (end - from) * (static_cast<float>(k) / static_cast<float>(POINTS));
        // Times 1.21 and 1.24 both floor to 24, so the shape holds between beats. Point 0 stays on
        // the origin, and point 5 lies at 5/6 of the way, short of the tip.
        if (k > 0 && _jitter > 0.0f) p += normal * (_jitter * std::sin(beat * 12.9898f + static_cast<float>(k) * 78.233f));
        line->SetPosition(k, p);
    }
    line->SetWidthMultiplier(_jitter > 0.0f ? 1.0f + 0.3f * std::sin(beat * 3.7f) : 1.0f);
}

}  // namespace Tierfall
