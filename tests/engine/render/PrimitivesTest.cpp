/*
 * Builds each primitive and checks its bounds, normals and triangle winding, so that no shape
 * comes out inside out or in the wrong size. One table-driven test covers the shapes; the others
 * check the sphere's triangle count and the way the quad faces. Nothing here needs a running
 * engine, so these are plain tests without a fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/render/Primitives.h"

using namespace engine;

namespace {

struct PrimitiveCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    glm::vec3 size;  // expected bounds size
    bool closed;     // every face points away from the centre
};

TEST(Primitives, ShapesAreValidOutwardFacingAndOfTheirSize) {
    // The hexagonal prism with radius 0.5 is 1.0 from corner to corner but 2 * 0.5 * cos(30°) =
    // 0.866 from flat to flat. The radius of 5 on a unit box must be limited, as the size has to
    // stay 1.
    const PrimitiveCase cases[] = {
        {"sphere", [] { return Primitives::Sphere(); }, glm::vec3(1.0f), true},
        {"box", [] { return Primitives::Box({2, 1, 0.5f}); }, {2, 1, 0.5f}, true},
        {"cylinder", [] { return Primitives::Cylinder(); }, {1, 2, 1}, true},
        {"rounded box", [] { return Primitives::RoundedBox({2, 1, 1}, 0.25f); }, {2, 1, 1}, true},
        {"fully rounded box", [] { return Primitives::RoundedBox({1, 1, 1}, 5.0f); }, {1, 1, 1}, true},
        {"hexagonal prism", [] { return Primitives::HexagonalPrism(0.5f, 0.4f); }, {1.0f, 0.4f, 0.866f}, true},
        {"plane", [] { return Primitives::Plane(4, 2); }, {4, 0, 2}, false},
        {"quad", [] { return Primitives::Quad(2, 3); }, {2, 3, 0}, false},
    };
    for (const PrimitiveCase& c : cases) {
        const std::shared_ptr<Mesh> mesh = c.make();
        ASSERT_TRUE(mesh->IsValid()) << c.name;
        ASSERT_GT(mesh->TriangleCount(), 0) << c.name;
        const glm::vec3 size = mesh->GetBounds().Size();
        EXPECT_NEAR(size.x, c.size.x, 1e-3f) << c.name;
        EXPECT_NEAR(size.y, c.size.y, 1e-3f) << c.name;
        EXPECT_NEAR(size.z, c.size.z, 1e-3f) << c.name;
        for (const glm::vec3& n : mesh->Normals()) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << c.name;
        const auto& v = mesh->Vertices();
        const auto& idx = mesh->Indices();
        // Bad triangles are counted and reported once per shape, not in one failure for each.
        int wrong = 0;
        for (size_t i = 0; i < idx.size(); i += 3) {
            const glm::vec3 a = v[idx[i]], b = v[idx[i + 1]], cc = v[idx[i + 2]];
            // The cross product's direction follows the vertex order and its length is twice the
            // area, so a collapsed triangle gives about zero and has no side to check.
            const glm::vec3 face = glm::cross(b - a, cc - a);
            if (glm::length(face) < 1e-9f) continue;  // collapsed at a pole
            const glm::vec3 centroid = (a + b + cc) / 3.0f;
            // Winding (which the GPU culls by) and stored normals both point outwards.
            const glm::vec3 outward = c.closed ? centroid : mesh->Normals()[idx[i]];
            // For a closed shape the centroid serves as the outward direction, which works because
            // the shapes are convex and centred on the origin. For an open one the stored normal
            // takes its place, so only the winding is really tested there.
            if (glm::dot(face, outward) <= 0.0f) ++wrong;
            if (glm::dot(mesh->Normals()[idx[i]], outward) < 0.0f) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

TEST(Primitives, DefaultSphereIsCheapEnoughForSoftwareRendering) {
    EXPECT_NEAR(Primitives::Sphere()->TriangleCount(), 256, 40);
    // The argument is a radius, and extents are half the size, so both are 2.
    EXPECT_FLOAT_EQ(Primitives::Sphere(2.0f)->GetBounds().extents.x, 2.0f);
    // Sizes below the minimum are raised instead of making an empty mesh.
    EXPECT_GT(Primitives::Sphere(0.5f, 1, 1)->TriangleCount(), 0);
}

TEST(Primitives, QuadFacesACameraThatLooksAlongPlusZ) {
    const auto quad = Primitives::Quad();
    for (const glm::vec3& n : quad->Normals()) EXPECT_EQ(n, glm::vec3(0, 0, -1));
}

}  // namespace
