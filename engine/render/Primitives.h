// Procedural meshes: sphere, box, cylinder, plane, quad, rounded box and hexagonal prism, centred on the origin.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine {

class Primitives {
public:
    // A UV sphere; the defaults (16 segments, 8 rings) give 224 triangles, cheap enough for software rendering.
    // Ring and segment counts divisible by 2 and 4 put vertices on the equator and the axes, so the outline
    // is the full radius.
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, int rings = 8);
    static std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
    // Axis along y, with caps.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // In the xz plane, facing +y.
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f);
    // In the xy plane, facing -z (towards a camera that looks along +z).
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
    // A box whose edges are rounded with `radius` (clamped to half the smallest side).
    static std::shared_ptr<Mesh> RoundedBox(const glm::vec3& size = glm::vec3(1.0f), float radius = 0.15f,
                                            int cornerSegments = 3);
    // Axis along y, flat-shaded sides; `radius` is the distance from the axis to a corner.
    static std::shared_ptr<Mesh> HexagonalPrism(float radius = 0.5f, float height = 1.0f);
};

}  // namespace engine
