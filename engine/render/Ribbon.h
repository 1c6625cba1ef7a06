// Builds camera-facing strips through a list of points (the geometry of lines and trails).
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Mesh;

struct RibbonPoint {
    glm::vec3 position;
    float width;
    glm::vec4 color;
    float u;  // texture coordinate along the strip
};

// Appends two vertices per point to `out` (world space), turned towards the viewer: from `viewPosition` for a
// perspective view, along `viewForward` for an orthographic one. Fewer than two distinct points add nothing.
void BuildRibbon(const std::vector<RibbonPoint>& points, const glm::vec3& viewPosition, const glm::vec3& viewForward,
                 bool orthographic, Mesh& out);

}  // namespace engine
