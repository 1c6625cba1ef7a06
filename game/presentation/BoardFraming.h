// Where the game camera stands so that the board fills a chosen part of the screen: the board's box, seen
// through a lens of fixed vertical field of view, is fitted into a rectangle of the viewport that the heads-up
// display leaves free, and aligned in it.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Tierfall {

// The board as the camera frames it, in world units from the point the cameras follow (the centre of the
// board's floor top), y up; the camera looks along +z.
struct BoardFrame {
    glm::vec3 min{-4.2f, -1.8f, -0.8f};  // min.z: the front face, nearest the camera
    glm::vec3 max{4.2f, 13.4f, 0.8f};
    float innerHalfWidth = 3.6f;  // from the centre to a wall's inner face
    float shooterY = 11.0f;
    float deathLineY = 9.5f;
    float targetSlotY = -0.8f;

    bool operator==(const BoardFrame&) const = default;
};

// A part of the viewport, 0..1 on each axis with y up (the screen's convention).
struct FramingArea {
    glm::vec2 min{0.0f};
    glm::vec2 max{1.0f};

    bool operator==(const FramingArea&) const = default;
};

// The camera's offset from the followed point that fits the board's front face into `area` (the limiting axis
// touches the area's edges), centred across and placed at `alignY` of the spare height (0 bottom, 1 top). The
// board's back lies nearer the view's centre, which the area holds, so the whole box stays inside.
glm::vec3 FitBoardOffset(const BoardFrame& frame, const FramingArea& area, float fieldOfViewDegrees, float aspect,
                         float alignY = 0.5f);

// Where a point (from the followed point) lands in the viewport (0..1, y up) for a camera at `offset` looking
// along +z with that lens.
glm::vec2 ProjectFromOffset(const glm::vec3& offset, float fieldOfViewDegrees, float aspect, const glm::vec3& point);

}  // namespace Tierfall
