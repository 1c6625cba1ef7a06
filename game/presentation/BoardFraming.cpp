/*
 * Places the camera by working the perspective backwards: first the distance at which the board's
 * front face fits the area, then the shift across and up that puts it there. ProjectFromOffset
 * goes the other way, from an offset to the viewport. Both take the lens and aspect through the
 * same fallbacks, so they agree on unusable input too.
 */
#include "game/presentation/BoardFraming.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

namespace Tierfall {

namespace {

float HalfTan(float fieldOfViewDegrees) {
    // The clamp keeps the tangent positive and finite, because the callers divide by it.
    const float fov = std::isfinite(fieldOfViewDegrees) ? std::clamp(fieldOfViewDegrees, 1.0f, 179.0f) : 60.0f;
    return std::tan(glm::radians(fov) * 0.5f);
}

float UsableAspect(float aspect) { return std::isfinite(aspect) && aspect > 1e-3f ? aspect : 9.0f / 16.0f; }

}  // namespace

glm::vec3 FitBoardOffset(const BoardFrame& frame, const FramingArea& area, float fieldOfViewDegrees, float aspect,
                         float alignY) {
    const float t = HalfTan(fieldOfViewDegrees);
    const float a = UsableAspect(aspect);
    // An empty or inverted area would put the camera at infinity: the whole view stands in.
    FramingArea use = area;
    // The negated comparisons let NaN bounds fall back as well.
    if (!(use.max.x - use.min.x > 1e-3f) || !(use.max.y - use.min.y > 1e-3f)) use = FramingArea{};
    const glm::vec2 lo = use.min * 2.0f - 1.0f, hi = use.max * 2.0f - 1.0f;  // normalised device coordinates
    const float width = std::max(frame.max.x - frame.min.x, 1e-3f);
    const float height = std::max(frame.max.y - frame.min.y, 1e-3f);

    // The distance to the front face at which the limiting axis just fills the area.
    const float depth = std::max(width / ((hi.x - lo.x) * t * a), height / ((hi.y - lo.y) * t));
    // With the default frame, the full area, 60 degrees and 9:16, the width asks for 12.93 and the
    // height for 13.16; depth is 13.16, halfY 7.6, and the offset about (0, 5.8, -13.96).
    const float halfY = depth * t, halfX = halfY * a;
    const float x = (frame.min.x + frame.max.x) * 0.5f - (lo.x + hi.x) * 0.5f * halfX;
    const float spare = (hi.y - lo.y) - height / halfY;
    const float bottom = lo.y + spare * std::clamp(std::isfinite(alignY) ? alignY : 0.5f, 0.0f, 1.0f);
    const float y = frame.min.y - bottom * halfY;
    return {x, y, frame.min.z - depth};
}

glm::vec2 ProjectFromOffset(const glm::vec3& offset, float fieldOfViewDegrees, float aspect, const glm::vec3& point) {
    const glm::vec3 local = point - offset;
    // A point level with or behind the camera counts as barely in front of it, which avoids a zero
    // division and a mirrored result.
    const float halfY = std::max(local.z, 1e-6f) * HalfTan(fieldOfViewDegrees);
    const glm::vec2 ndc(local.x / (halfY * UsableAspect(aspect)), local.y / halfY);
    return ndc * 0.5f + 0.5f;
}

}  // namespace Tierfall
