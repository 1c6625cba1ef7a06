// An axis-aligned box given by its centre and half-size.
#pragma once

#include <glm/glm.hpp>

namespace engine {

// Stores an axis-aligned box as centre and half-size and derives the corners on demand; a default
// box is the single point at the origin, which Encapsulate keeps inside as it grows the box.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    glm::vec3 Size() const { return extents * 2.0f; }
    void Encapsulate(const glm::vec3& point) { *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point)); }
    // Points exactly on a face count as inside.
    bool Contains(const glm::vec3& point) const {
        return glm::all(glm::lessThanEqual(glm::abs(point - center), extents));
    }
};

}  // namespace engine
