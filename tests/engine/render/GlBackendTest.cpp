#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "support/EngineFixture.h"
#include "support/OffscreenGraphics.h"

using namespace engine;

namespace {

constexpr glm::vec4 kBackground{0.1f, 0.2f, 0.3f, 1.0f};

// Draws for real in a hidden 128x128 window; skipped where there is no display.
class GlBackendTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        std::string why;
        graphics = testing_support::InstallOffscreenGraphics(*world, 128, 128, why);
        if (!graphics) GTEST_SKIP() << "no display for OpenGL (" << why << "); run under xvfb-run to draw for real";
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->GetTransform().SetPosition({0, 0, -3});
        camera->SetBackgroundColor(kBackground);
    }

    MeshRenderer* Object(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
                         const glm::vec3& at = glm::vec3(0.0f)) {
        GameObject* go = GameObject::Create("Object");
        go->GetTransform().SetPosition(at);
        go->AddComponent<MeshFilter>(mesh);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(material);
        return r;
    }

    static std::shared_ptr<Material> Colored(const char* shader, const glm::vec4& color) {
        auto m = Material::Create(shader);
        m->SetColor(color);
        return m;
    }

    Graphics* graphics = nullptr;
    Camera* camera = nullptr;
};

::testing::AssertionResult Near(glm::u8vec4 actual, const glm::vec4& expected, int tolerance = 3) {
    const glm::u8vec4 e = ToColor32(expected);
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(actual[i]) - int(e[i])) > tolerance)
            return ::testing::AssertionFailure() << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", "
                                                 << int(actual.b) << ") instead of (" << int(e.r) << ", "
                                                 << int(e.g) << ", " << int(e.b) << ")";
    return ::testing::AssertionSuccess();
}

TEST_F(GlBackendTest, LitSphereShowsItsLitSideAndTheBackgroundAroundIt) {
    // Light from behind the camera: the visible side of the sphere is the lit one, if faces are culled right.
    GameObject::Create("Light")->AddComponent<Light>();
    Object(Primitives::Sphere(), Colored("Standard", {1, 0, 0, 1}))->GetMaterial().SetFloat("_Glossiness", 0.0f);
    Frames(1);
    const auto picture = graphics->ReadScreen();
    ASSERT_NE(picture, nullptr);
    const glm::u8vec4 centre = picture->GetPixel32(64, 64);
    EXPECT_GT(centre.r, 230) << "the lit side faces the camera";
    EXPECT_LT(centre.g, 40);
    EXPECT_TRUE(Near(picture->GetPixel32(2, 2), kBackground));
    EXPECT_TRUE(Near(picture->GetPixel32(125, 3), kBackground));
    EXPECT_GE(graphics->LastFrameStats().drawCalls, 1);
}

TEST_F(GlBackendTest, MultisampledTargetReadsBackIntoATexture) {
    auto target = std::make_shared<RenderTexture>(64, 64, 24, 4);
    camera->SetTargetTexture(target);
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(1.0f);
    // A quad over the left half of the view, turned so that its edge crosses pixels.
    Object(Primitives::Quad(1.0f, 2.0f), Colored("Unlit", {0, 1, 0, 1}), {-0.5f, 0, 0})
        ->GetTransform()
        .SetEulerAngles({0, 0, 20});
    camera->Render();
    RenderTexture::SetActive(target.get());
    Texture2D texture(64, 64);
    ASSERT_TRUE(texture.ReadPixels(0, 0, 64, 64, 0, 0));
    RenderTexture::SetActive(nullptr);
    EXPECT_TRUE(Near(texture.GetPixel32(10, 32), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(texture.GetPixel32(54, 32), kBackground));
    // The edge is smoothed by the samples: a pixel between the two colours exists on the border.
    bool blended = false;
    for (int x = 16; x < 48; ++x) {
        const glm::u8vec4 p = texture.GetPixel32(x, 20);
        if (p.g > 80 && p.g < 200) blended = true;
    }
    EXPECT_TRUE(blended);
}

TEST_F(GlBackendTest, TargetFreedWhileBoundAndOversampledTargetsStillDraw) {
    // More samples than the driver offers: capped, so the target stays complete and draws.
    auto target = std::make_shared<RenderTexture>(32, 32, 24, 8);
    camera->SetTargetTexture(target);
    Object(Primitives::Quad(4.0f, 4.0f), Colored("Unlit", {1, 0, 0, 1}));
    camera->Render();
    std::vector<glm::u8vec4> pixels;
    ASSERT_TRUE(graphics->ReadPixels(target.get(), {0, 0, 32, 32}, pixels));
    EXPECT_TRUE(Near(pixels[16 * 32 + 16], {1, 0, 0, 1}));

    // The backend still has it as its current target when it goes away; the next pass must not touch it.
    camera->SetTargetTexture(nullptr);
    target.reset();
    camera->Render();
    ASSERT_TRUE(graphics->ReadPixels(nullptr, {0, 0, 4, 4}, pixels));
}

TEST_F(GlBackendTest, RenderTextureShowsOnAnotherObjectAndBlitsCopyOrTint) {
    auto target = std::make_shared<RenderTexture>(32, 32);
    Camera* feeder = GameObject::Create("Feeder")->AddComponent<Camera>();
    feeder->SetTargetTexture(target);
    feeder->SetBackgroundColor({1, 1, 0, 1});
    feeder->SetCullingMask(0);
    auto screenMaterial = Material::Create("Unlit");
    screenMaterial->SetMainTexture(target);
    Object(Primitives::Quad(4.0f, 4.0f), screenMaterial);
    Frames(1);
    EXPECT_TRUE(Near(graphics->ReadScreen()->GetPixel32(64, 64), {1, 1, 0, 1}));

    auto source = std::make_shared<Texture2D>(2, 2);
    source->Fill({0, 0, 1, 1});
    source->Apply();
    auto copy = std::make_shared<RenderTexture>(16, 16, 0);
    graphics->Blit(source, copy.get());
    std::vector<glm::u8vec4> pixels;
    ASSERT_TRUE(graphics->ReadPixels(copy.get(), {0, 0, 16, 16}, pixels));
    EXPECT_TRUE(Near(pixels[8 * 16 + 8], {0, 0, 1, 1}));
    auto tint = Material::Create("Hidden/Blit");
    tint->SetColor({0.5f, 0.5f, 0.5f, 1});
    graphics->Blit(source, copy.get(), tint.get());
    ASSERT_TRUE(graphics->ReadPixels(copy.get(), {0, 0, 16, 16}, pixels));
    EXPECT_TRUE(Near(pixels[8 * 16 + 8], {0, 0, 0.5f, 1}));
}

TEST_F(GlBackendTest, GradientLineBlendsOverTheBackground) {
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(1.0f);
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-1, 0, 0}, {1, 0, 0}});
    line->SetWidth(0.5f, 0.5f);
    line->SetColorGradient(Gradient({{{1, 0, 0}, 0.0f}, {{0, 0, 1}, 1.0f}}, {{1.0f, 0.0f}, {0.5f, 1.0f}}));
    Frames(1);
    const auto picture = graphics->ReadScreen();
    EXPECT_TRUE(Near(picture->GetPixel32(1, 64), {1, 0, 0, 1}, 8));
    // The right end is half transparent blue over the background.
    EXPECT_TRUE(Near(picture->GetPixel32(126, 64), glm::mix(kBackground, glm::vec4(0, 0, 1, 1), 0.5f), 8));
    EXPECT_TRUE(Near(picture->GetPixel32(64, 120), kBackground));
}

TEST_F(GlBackendTest, ShaderThatDoesNotCompileDrawsInTheErrorColour) {
    LogCapture log;
    auto broken = std::make_shared<Shader>("Test/Broken", "void main() { gl_Position = vec4(0); }", "this is not GLSL");
    Object(Primitives::Quad(4.0f, 4.0f), std::make_shared<Material>(broken));
    Frames(2);
    EXPECT_TRUE(Near(graphics->ReadScreen()->GetPixel32(64, 64), {1, 0, 1, 1}));
    EXPECT_EQ(log.Count("shader \"Test/Broken\" (fragment) does not compile"), 1);  // said once, not per frame
}

// GL refuses an image past its size limit and keeps the old one; the backend must not ask, or the texture's
// users read stale pixels (the interface's text turned to garbage that way).
TEST_F(GlBackendTest, TextureLargerThanTheDeviceTakesDrawsWhiteUntilItFits) {
    LogCapture log;
    const int limit = graphics->Backend().MaxTextureSize();
    ASSERT_GT(limit, 0);
    auto texture = std::make_shared<Texture2D>(limit + 1, 1);
    texture->SetName("TooWide");
    texture->Fill({1, 0, 0, 1});
    texture->Apply();
    auto material = Material::Create("Unlit");
    material->SetMainTexture(texture);
    Object(Primitives::Quad(4.0f, 4.0f), material);
    Frames(2);
    EXPECT_TRUE(Near(graphics->ReadScreen()->GetPixel32(64, 64), {1, 1, 1, 1}));
    EXPECT_EQ(log.Count("texture \"TooWide\" (" + std::to_string(limit + 1) + "x1) is larger than"), 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    texture->Resize(2, 2);
    texture->Fill({1, 0, 0, 1});
    texture->Apply();
    Frames(1);
    EXPECT_TRUE(Near(graphics->ReadScreen()->GetPixel32(64, 64), {1, 0, 0, 1}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The largest channel difference between two pictures of one size.
int LargestDifference(const Texture2D& a, const Texture2D& b) {
    int largest = 0;
    for (size_t i = 0; i < a.Pixels32().size(); ++i)
        for (int c = 0; c < 3; ++c)
            largest = std::max(largest, std::abs(int(a.Pixels32()[i][c]) - int(b.Pixels32()[i][c])));
    return largest;
}

// Lit balls of three looks that may be drawn in any order, behind them three coplanar backdrop quads that must
// keep their order (the middle one's look differs, the outer two share one, and the last covers the middle one),
// and in front four half-transparent quads of two alternating looks, whose blending depends on the order.
TEST_F(GlBackendTest, InstancedDrawsGiveThePictureOfOneCallPerItem) {
    auto& gl = dynamic_cast<GlBackend&>(graphics->Backend());
    GameObject::Create("Light")->AddComponent<Light>();
    const glm::vec4 looks[3] = {{1, 0.2f, 0.2f, 1}, {0.2f, 1, 0.2f, 1}, {0.2f, 0.2f, 1, 1}};
    std::shared_ptr<Material> balls[3];
    for (int i = 0; i < 3; ++i) {
        balls[i] = Colored("Standard", looks[i]);
        balls[i]->SetInstancingEnabled(true);
    }
    auto sphere = Primitives::Sphere(0.12f);
    for (int i = 0; i < 30; ++i)
        Object(sphere, balls[i % 3], {-1.25f + 0.25f * static_cast<float>(i % 6), -0.6f + 0.25f * static_cast<float>(i / 6), 0});
    auto outer = Colored("Unlit", {0.9f, 0.9f, 0.1f, 1});
    auto middle = Colored("Unlit", {0.1f, 0.9f, 0.9f, 1});
    auto quad = Primitives::Quad(1.0f, 1.0f);
    const float sizes[3] = {6.0f, 2.0f, 0.8f};
    for (int i = 0; i < 3; ++i)
        Object(quad, i == 1 ? middle : outer, {0, 0, 2})->GetTransform().SetLocalScale(glm::vec3(sizes[i], sizes[i], 1));
    auto glassA = Colored("Sprites/Default", {1, 1, 1, 0.5f});
    auto glassB = Colored("Sprites/Default", {0, 0, 0, 0.5f});
    for (int i = 0; i < 4; ++i)
        Object(quad, i % 2 ? glassB : glassA, {0.1f * static_cast<float>(i) - 0.15f, 0.6f, -0.5f})
            ->GetTransform()
            .SetLocalScale(glm::vec3(0.6f, 0.6f, 1));

    Frames(1);
    gl.ResetCounts();
    Frames(1);
    const long instancedDraws = gl.Counts().draws;
    const auto instanced = graphics->ReadScreen();
    gl.SetInstancing(false);
    gl.ResetCounts();
    Frames(1);
    const long perItemDraws = gl.Counts().draws;
    const auto perItem = graphics->ReadScreen();
    ASSERT_NE(instanced, nullptr);
    ASSERT_NE(perItem, nullptr);

    EXPECT_EQ(perItemDraws, 30 + 3 + 4);
    EXPECT_EQ(instancedDraws, 3 + 3 + 4) << "one call per ball look; the quads as they come";
    EXPECT_LE(LargestDifference(*instanced, *perItem), 2);
    // Right of the middle ball, the last backdrop quad covers the middle one, which shows around it.
    EXPECT_TRUE(Near(perItem->GetPixel32(72, 64), {0.9f, 0.9f, 0.1f, 1}));
    EXPECT_TRUE(Near(perItem->GetPixel32(80, 64), {0.1f, 0.9f, 0.9f, 1}));
}

struct RepeatCase {
    const char* name;
    bool instancing;
    bool ownColours;  // every object its own colour
    long draws, uniforms;
};

// A second frame of the same picture sends again only what differs from object to object: the program, the
// pass values and equal colours stay as the first frame left them.
TEST_F(GlBackendTest, RepeatedFrameResendsOnlyWhatDiffersBetweenObjects) {
    constexpr int kObjects = 12;
    const RepeatCase cases[] = {
        {"instanced, one look", true, false, 1, 0},
        {"one call each, one look", false, false, kObjects, kObjects},          // the placement
        {"one call each, own colours", false, true, kObjects, 2 * kObjects},    // placement and colour
    };
    auto& gl = dynamic_cast<GlBackend&>(graphics->Backend());
    auto shared = Colored("Unlit", {1, 0, 0, 1});
    shared->SetInstancingEnabled(true);
    std::vector<MeshRenderer*> objects;
    auto quad = Primitives::Quad(0.1f, 0.1f);
    for (int i = 0; i < kObjects; ++i) objects.push_back(Object(quad, shared, {0.15f * static_cast<float>(i - 5), 0, 0}));
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(c.name);
        gl.SetInstancing(c.instancing);
        for (int i = 0; i < kObjects; ++i) {
            if (c.ownColours) {
                objects[i]->GetMaterial().SetColor({1, 0, static_cast<float>(i) / kObjects, 1});
            } else {
                objects[i]->SetSharedMaterial(shared);
            }
        }
        Frames(1);
        gl.ResetCounts();
        Frames(1);
        EXPECT_EQ(gl.Counts().draws, c.draws);
        EXPECT_EQ(gl.Counts().uniforms, c.uniforms);
        EXPECT_EQ(gl.Counts().programs, 0);
        EXPECT_EQ(gl.Counts().textures, 0);
        // The sixth object sits in the middle of the picture.
        EXPECT_TRUE(Near(graphics->ReadScreen()->GetPixel32(64, 64), {1, 0, c.ownColours ? 5.0f / kObjects : 0.0f, 1}));
    }
}

// GL reuses the name of a deleted texture; a unit the backend remembers as holding that name holds nothing
// once it is deleted, so the new texture of the same name must be bound again.
TEST_F(GlBackendTest, TextureTakingADeletedTexturesNameIsBoundAgain) {
    GLuint probe[2] = {0, 0};
    glGenTextures(1, &probe[0]);
    glDeleteTextures(1, &probe[0]);
    glGenTextures(1, &probe[1]);
    glDeleteTextures(1, &probe[1]);
    if (probe[0] != probe[1]) GTEST_SKIP() << "this driver does not reuse texture names (Mesa: reuse_gl_names=1 makes it)";
    auto shader = std::make_shared<Shader>(
        "Test/TwoTextures", "out vec2 v_UV;\nvoid main() { v_UV = tf_UV; gl_Position = tf_MatrixVP * (tf_ObjectToWorld * vec4(tf_Position, 1.0)); }",
        "in vec2 v_UV;\nuniform sampler2D _First;\nuniform sampler2D _Second;\n"
        "void main() { tf_FragColor = texture(_First, v_UV) * texture(_Second, v_UV); }");
    auto plain = [](const glm::vec4& colour) {
        auto t = std::make_shared<Texture2D>(2, 2);
        t->Fill(colour);
        t->Apply();
        return t;
    };
    auto material = std::make_shared<Material>(shader);
    material->SetTexture("_First", plain({1, 0, 0, 1}));
    material->SetTexture("_Second", plain({1, 1, 1, 1}));
    Object(Primitives::Quad(4.0f, 4.0f), material);
    Frames(1);
    EXPECT_TRUE(Near(graphics->ReadScreen()->GetPixel32(64, 64), {1, 0, 0, 1}));
    material->SetTexture("_First", nullptr);  // the red texture goes, and its name with it
    material->SetTexture("_First", plain({0, 1, 0, 1}));
    Frames(1);
    EXPECT_TRUE(Near(graphics->ReadScreen()->GetPixel32(64, 64), {0, 1, 0, 1}));
}

}  // namespace
