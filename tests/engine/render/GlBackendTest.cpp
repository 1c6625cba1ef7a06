#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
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

}  // namespace
