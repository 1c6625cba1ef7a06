/*
 * Generates meshes on the CPU from a few dimensions. Each shape function fills a local Builder
 * with vertices and triangles, then hands the arrays to a new Mesh through Build. A vertex carries
 * one position, normal and uv, so corners are repeated where faces need different normals or uvs
 * and shared where shading runs smoothly. The corner order given to Triangle and Quad decides
 * which side faces out, so it must change together with the axes or angles it follows.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

// Collects vertices and triangles; every triangle is wound so that cross(b - a, c - a) points outwards.
struct Builder {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;

    // Grows the three arrays together, so that one index addresses a position, its normal and its
    // uv. The result is the index Triangle and Quad expect.
    uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<uint32_t>(positions.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    // Corners in order around the face, counter-clockwise seen from outside.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        // Both halves of the a-c split keep the corner order, so they face the same way.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Moves the arrays out, which leaves the builder spent: call it once, after the last triangle.
    std::shared_ptr<Mesh> Build(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetVertices(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUVs(std::move(uvs));
        mesh->SetIndices(std::move(indices));
        return mesh;
    }
};

// The six faces of a box: outward normal n and in-face axes u, v with cross(u, v) = n.
struct Face {
    glm::vec3 n, u, v;
};
// The order of u and v sets the winding in Box and RoundedBox: swapping them in one entry would
// turn that face inwards. In the first entry, y cross z gives +x.
constexpr Face kFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};

}  // namespace

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
    // Fewer than 3 segments or 2 rings cannot enclose a volume, so smaller counts are raised.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Builder b;
    // Rows from the north pole (row 0) to the south pole; the seam column is duplicated for the uvs.
    for (int i = 0; i <= rings; ++i) {
        const float theta = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
        for (int j = 0; j <= segments; ++j) {
            const float phi = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
            // On a unit sphere the position is also the normal. Theta runs down from +y, phi from
            // +x towards +z; the triangle order below relies on both directions.
            const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            b.Vertex(n * radius, n,
                     {static_cast<float>(j) / static_cast<float>(segments),
                      1.0f - static_cast<float>(i) / static_cast<float>(rings)});
        }
    }
    // Each row holds segments + 1 vertices because of the seam column: with 16 segments, row 1
    // starts at index 17.
    const auto at = [segments](int i, int j) { return static_cast<uint32_t>(i * (segments + 1) + j); };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            // The pole rows collapse to one triangle per segment.
            if (i != 0) b.Triangle(at(i, j), at(i, j + 1), at(i + 1, j + 1));
            // Cells between the pole rows give two triangles and cells touching a pole give one,
            // so the total is 2 * segments * (rings - 1).
            if (i != rings - 1) b.Triangle(at(i, j), at(i + 1, j + 1), at(i + 1, j));
        }
    }
    return b.Build("Sphere");
}

std::shared_ptr<Mesh> Primitives::Box(const glm::vec3& size) {
    Builder b;
    const glm::vec3 h = size * 0.5f;
    for (const Face& f : kFaces) {
        // Multiplying by h keeps only the half-size along each axis. For size (2, 4, 6) the +x
        // face gets c = (1, 0, 0), u = (0, 2, 0) and v = (0, 0, 3).
        const glm::vec3 c = f.n * h, u = f.u * h, v = f.v * h;
        const uint32_t i0 = b.Vertex(c - u - v, f.n, {0, 0});
        const uint32_t i1 = b.Vertex(c + u - v, f.n, {1, 0});
        const uint32_t i2 = b.Vertex(c + u + v, f.n, {1, 1});
        const uint32_t i3 = b.Vertex(c - u + v, f.n, {0, 1});
        b.Quad(i0, i1, i2, i3);
    }
    return b.Build("Box");
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    const float hy = height * 0.5f;
    const auto ring = [&](int j) {
        const float a = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
        return glm::vec3(std::cos(a), 0.0f, std::sin(a));
    };
    // Sides: bottom and top rows with smooth normals.
    for (int j = 0; j <= segments; ++j) {
        // The last column repeats the first position with u = 1; sharing column 0 instead would
        // run the texture backwards across the last quad.
        const glm::vec3 d = ring(j);
        const float u = static_cast<float>(j) / static_cast<float>(segments);
        b.Vertex(d * radius + glm::vec3(0, -hy, 0), d, {u, 0});
        b.Vertex(d * radius + glm::vec3(0, hy, 0), d, {u, 1});
    }
    for (int j = 0; j < segments; ++j) {
        // Vertices alternate bottom and top, so column j starts at 2 * j: for j = 3 the quad uses
        // 6, 7, 9 and 8.
        const uint32_t b0 = static_cast<uint32_t>(2 * j), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        b.Quad(b0, t0, t1, b1);
    }
    // Caps as fans.
    for (int side = 0; side < 2; ++side) {
        const float y = side == 0 ? hy : -hy;
        const glm::vec3 n(0, side == 0 ? 1.0f : -1.0f, 0);
        // The caps cannot reuse the side rows, whose normals point away from the axis instead of
        // along y.
        const uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
        const uint32_t first = static_cast<uint32_t>(b.positions.size());
        for (int j = 0; j < segments; ++j) {
            const glm::vec3 d = ring(j);
            b.Vertex(d * radius + glm::vec3(0, y, 0), n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
        }
        for (int j = 0; j < segments; ++j) {
            const uint32_t p = first + static_cast<uint32_t>(j);
            // Cap uvs come from the position, not the angle, so there is no seam column and the
            // last slice wraps to the first rim vertex.
            const uint32_t q = first + static_cast<uint32_t>((j + 1) % segments);
            // Angles grow from +x towards +z, and z cross x is +y, so the top cap takes the later
            // corner first and the bottom cap the earlier one.
            if (side == 0) {
                b.Triangle(centre, q, p);
            } else {
                b.Triangle(centre, p, q);
            }
        }
    }
    return b.Build("Cylinder");
}

std::shared_ptr<Mesh> Primitives::Plane(float width, float depth) {
    Builder b;
    const float x = width * 0.5f, z = depth * 0.5f;
    const glm::vec3 n(0, 1, 0);
    const uint32_t a = b.Vertex({-x, 0, -z}, n, {0, 0});
    const uint32_t bb = b.Vertex({-x, 0, z}, n, {0, 1});
    const uint32_t c = b.Vertex({x, 0, z}, n, {1, 1});
    const uint32_t d = b.Vertex({x, 0, -z}, n, {1, 0});
    // The first edge runs along +z and the next along +x, so the cross product is +y, matching n.
    b.Quad(a, bb, c, d);
    return b.Build("Plane");
}

std::shared_ptr<Mesh> Primitives::Quad(float width, float height) {
    Builder b;
    const float x = width * 0.5f, y = height * 0.5f;
    const glm::vec3 n(0, 0, -1);
    const uint32_t a = b.Vertex({-x, -y, 0}, n, {0, 0});
    const uint32_t bb = b.Vertex({-x, y, 0}, n, {0, 1});
    const uint32_t c = b.Vertex({x, y, 0}, n, {1, 1});
    const uint32_t d = b.Vertex({x, -y, 0}, n, {1, 0});
    // Here the first edge runs along +y and the next along +x, which gives -z, matching n.
    b.Quad(a, bb, c, d);
    return b.Build("Quad");
}

std::shared_ptr<Mesh> Primitives::RoundedBox(const glm::vec3& size, float radius, int cornerSegments) {
    cornerSegments = std::max(cornerSegments, 1);
    const glm::vec3 h = glm::abs(size) * 0.5f;
    // A radius above the smallest half-side would make a component of inner negative and leave the
    // clamp to -inner..inner below without a valid range.
    radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    const glm::vec3 inner = h - glm::vec3(radius);

    // Grid coordinates along one axis of half-size e: finer steps across the rounded bands at both ends.
    const auto axisCoords = [&](float e) {
        std::vector<float> c;
        // For e = 0.5, radius = 0.15 and 3 corner segments the result is -0.5, -0.45, -0.4, -0.35,
        // 0.35, 0.4, 0.45, 0.5. When flat is 0 the first band already ends at 0, and adding it
        // again would make a strip without area.
        const float flat = e - radius;
        for (int i = 0; i <= cornerSegments; ++i)
            c.push_back(-e + radius * static_cast<float>(i) / static_cast<float>(cornerSegments));
        if (flat > 1e-6f) c.push_back(flat);  // else the two bands meet in the middle
        for (int i = 1; i <= cornerSegments; ++i)
            c.push_back(flat + radius * static_cast<float>(i) / static_cast<float>(cornerSegments));
        return c;
    };

    Builder b;
    for (const Face& f : kFaces) {
        // The absolute dot products pick the half-size along each face axis whatever its sign.
        const float eu = glm::dot(glm::abs(f.u), h), ev = glm::dot(glm::abs(f.v), h);
        const float en = glm::dot(glm::abs(f.n), h);
        const std::vector<float> cu = axisCoords(eu), cv = axisCoords(ev);
        const uint32_t base = static_cast<uint32_t>(b.positions.size());
        for (size_t j = 0; j < cv.size(); ++j) {
            for (size_t i = 0; i < cu.size(); ++i) {
                // A point of the plain box, pulled onto the rounded surface around the inner box.
                const glm::vec3 p = f.n * en + f.u * cu[i] + f.v * cv[j];
                // The nearest point of the inner box. For a unit box with radius 0.15, the corner
                // (0.5, 0.5, 0.5) gives core 0.35 on each axis, and the vertex lands at about
                // 0.437 on each. On the flat part only the face axis differs, so the point stays
                // put.
                const glm::vec3 core = glm::clamp(p, -inner, inner);
                glm::vec3 n = p - core;
                const float len = glm::length(n);
                // With radius 0 the clamp returns p itself and len is 0; the face normal avoids
                // dividing by zero.
                n = len > 1e-6f ? n / len : f.n;
                // Uvs use the grid position before rounding, so they span 0 to 1 over the whole
                // face.
                const glm::vec2 uv((cu[i] + eu) / (2.0f * eu), (cv[j] + ev) / (2.0f * ev));
                b.Vertex(radius > 0.0f ? core + n * radius : p, radius > 0.0f ? n : f.n, uv);
            }
        }
        const uint32_t row = static_cast<uint32_t>(cu.size());
        for (uint32_t j = 0; j + 1 < cv.size(); ++j) {
            for (uint32_t i = 0; i + 1 < row; ++i) {
                // Base skips the vertices of earlier faces; i steps along u and j along v, so this
                // corner order faces along n.
                const uint32_t p00 = base + j * row + i;
                b.Quad(p00, p00 + 1, p00 + row + 1, p00 + row);
            }
        }
    }
    return b.Build("RoundedBox");
}

std::shared_ptr<Mesh> Primitives::HexagonalPrism(float radius, float height) {
    Builder b;
    const float hy = height * 0.5f;
    glm::vec3 corner[6];
    for (int k = 0; k < 6; ++k) {
        const float a = glm::radians(60.0f * static_cast<float>(k));
        corner[k] = glm::vec3(std::cos(a), 0.0f, std::sin(a)) * radius;
    }
    const glm::vec3 up(0, hy, 0);
    for (int k = 0; k < 6; ++k) {
        const glm::vec3 p = corner[k], q = corner[(k + 1) % 6];
        // The direction to the middle of the side. Each side has four vertices of its own with
        // this one normal, which keeps the edges sharp; corners 0 and 1 give a normal at 30
        // degrees.
        const glm::vec3 n = glm::normalize((p + q) * 0.5f);
        const uint32_t b0 = b.Vertex(p - up, n, {0, 0});
        const uint32_t t0 = b.Vertex(p + up, n, {0, 1});
        const uint32_t t1 = b.Vertex(q + up, n, {1, 1});
        const uint32_t b1 = b.Vertex(q - up, n, {1, 0});
        b.Quad(b0, t0, t1, b1);
    }
    for (int side = 0; side < 2; ++side) {
        const glm::vec3 n(0, side == 0 ? 1.0f : -1.0f, 0);
        const glm::vec3 y = side == 0 ? up : -up;
        const uint32_t centre = b.Vertex(y, n, {0.5f, 0.5f});
        // The rim is stored once per cap, and the modulo closes the fan from corner 5 back to
        // corner 0. The winding follows the same rule as the cylinder's caps.
        uint32_t ids[6];
        for (int k = 0; k < 6; ++k)
            ids[k] = b.Vertex(corner[k] + y, n, {0.5f + corner[k].x / (2 * radius), 0.5f + corner[k].z / (2 * radius)});
        for (int k = 0; k < 6; ++k) {
            if (side == 0) {
                b.Triangle(centre, ids[(k + 1) % 6], ids[k]);
            } else {
                b.Triangle(centre, ids[k], ids[(k + 1) % 6]);
            }
        }
    }
    return b.Build("HexagonalPrism");
}

}  // namespace engine
