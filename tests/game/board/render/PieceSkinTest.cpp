#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/render/Mesh.h"
#include "game/board/render/PieceSkin.h"

namespace {

size_t VertexCount(const std::string& text) {
    auto skin = Tierfall::PieceSkin::FromJson(engine::Json::parse(text), "test");
    return skin->mesh ? skin->mesh->Vertices().size() : 0;
}

// Mesh counts far outside the int range once made the conversion itself undefined; now they are clamped
// to the same limits as any other out-of-range count.
TEST(PieceSkin, MeshCountsBeyondAnyRangeAreClampedToTheLimits) {
    engine::LogCapture log;
    struct Case {
        const char* skin;
        const char* sameAs;
    };
    const Case cases[] = {
        {R"({"mesh":{"segments":1e30}})", R"({"mesh":{"segments":64}})"},
        {R"({"mesh":{"segments":-1e30,"rings":1e20}})", R"({"mesh":{"segments":8,"rings":32}})"},
        {R"({"shape":"roundedCube","mesh":{"cornerSegments":-3e9}})", R"({"shape":"roundedCube","mesh":{"cornerSegments":1}})"},
        {R"({"shape":"roundedCube","mesh":{"cornerSegments":3e9}})", R"({"shape":"roundedCube","mesh":{"cornerSegments":8}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        const size_t vertices = VertexCount(c.skin);
        EXPECT_GT(vertices, 0u);
        EXPECT_EQ(vertices, VertexCount(c.sameAs));
    }
}

}  // namespace
