/*
 * Drives cameras, renderers and read-back through the engine's frame loop without a display, using
 * the null backend. The fixture installs Graphics in headless mode and sets up one camera; tests
 * add objects, run frames and compare two counters: the statistics of the last frame and the
 * backend's running total of draw calls. Read-back still works there because the backend answers
 * with the camera's clear colour. The Texture2D tests at the end need no fixture and cover PNG
 * files and reading without a graphics module.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// The camera sits at z = -10 and looks towards positive z, so a ball at the origin is in view and
// one at z = -20 is behind it.
class GraphicsTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        GraphicsOptions headless;
        headless.headless = true;
        graphics = &Graphics::Install(*world, headless);
        camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        camera->GetGameObject().SetTag("MainCamera");
        camera->GetTransform().SetPosition({0, 0, -10});
        camera->SetBackgroundColor({0.2f, 0.4f, 0.6f, 1.0f});
    }

    // Returns the renderer so that a test can switch it off; the layer decides which culling masks
    // let the ball through.
    MeshRenderer* Ball(const glm::vec3& at, int layer = 0) {
        GameObject* go = GameObject::Create("Ball");
        go->SetLayer(layer);
        go->GetTransform().SetPosition(at);
        go->AddComponent<MeshFilter>(Primitives::Sphere());
        return go->AddComponent<MeshRenderer>();
    }
    // The total since the backend was installed, not per frame. The unchecked cast relies on SetUp
    // having asked for headless mode.
    long Draws() const { return static_cast<NullBackend&>(graphics->Backend()).DrawCount(); }

    Graphics* graphics = nullptr;
    Camera* camera = nullptr;
};

TEST_F(GraphicsTest, HeadlessInstallGivesTheNullBackendOnce) {
    EXPECT_TRUE(graphics->IsNull());
    EXPECT_EQ(graphics->GetWindow(), nullptr);
    EXPECT_EQ(Graphics::Current(), graphics);
    // A second Install returns the module already there, even though its default options do not
    // ask for headless mode.
    EXPECT_EQ(&Graphics::Install(*world), graphics);
}

TEST_F(GraphicsTest, CameraDrawsWhatItsMaskAndViewAllow) {
    Ball({0, 0, 0});
    Ball({1, 0, 0}, 5);
    Ball({0, 0, -20});  // behind the camera
    MeshRenderer* off = Ball({2, 0, 0});
    off->SetEnabled(false);
    // Clears bit 5 only. Of the four balls, the one on layer 5 is masked out, the one behind the
    // camera is culled and the disabled one is skipped, which leaves one draw. Only the ball
    // outside the view counts as culled.
    camera->SetCullingMask(~(1u << 5));
    Frames(1);
    EXPECT_EQ(graphics->LastFrameStats().cameras, 1);
    EXPECT_EQ(graphics->LastFrameStats().drawCalls, 1);
    EXPECT_EQ(graphics->LastFrameStats().culled, 1);
    EXPECT_EQ(Draws(), 1);
    camera->SetCullingMask(0xffffffffu);
    Frames(1);
    EXPECT_EQ(graphics->LastFrameStats().drawCalls, 2);
}

TEST_F(GraphicsTest, WithoutTheCameraPassOnlyCamerasRenderedByHandDraw) {
    Ball({0, 0, 0});
    graphics->SetCameraPassEnabled(false);
    Frames(2);
    EXPECT_EQ(graphics->LastFrameStats().cameras, 0);
    EXPECT_EQ(Draws(), 0);
    // A texture made through a camera (the shop's icons) still gets its picture.
    camera->Render();
    EXPECT_EQ(graphics->LastFrameStats().drawCalls, 1);
    // The two frames before added nothing to the total, so this 1 is the render by hand; the frame
    // below brings it to 2.
    EXPECT_EQ(Draws(), 1);
    graphics->SetCameraPassEnabled(true);
    Frames(1);
    EXPECT_EQ(graphics->LastFrameStats().cameras, 1);
    EXPECT_EQ(Draws(), 2);
}

TEST_F(GraphicsTest, LinesAndParticlesDrawOnlyWhenThereIsSomethingToDraw) {
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    auto* fx = GameObject::Create("Fx")->AddComponent<ParticleSystem>();
    // Keeps the system from emitting by itself, so the first frame finds no particles, just as the
    // line has no points yet.
    fx->Main().playOnAwake = false;
    Frames(1);
    EXPECT_EQ(graphics->LastFrameStats().drawCalls, 0);
    line->SetPositions({{0, 0, 0}, {0, -3, 0}});
    fx->Emit(5);
    Frames(1);
    // One call for the line and one for all five particles together.
    EXPECT_EQ(graphics->LastFrameStats().drawCalls, 2);
}

TEST_F(GraphicsTest, ReadBackAnswersTheClearColourAndScreenshotsAreWritten) {
    Frames(1);
    const auto screen = graphics->ReadScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Width(), Screen::Width());
    EXPECT_EQ(screen->GetPixel32(10, 10), ToColor32({0.2f, 0.4f, 0.6f, 1.0f}));

    testsupport::TempFolder folder;
    // This only asks for the picture; it is written during the next frame, which is why the log
    // capture can start after this line and still see the message.
    graphics->CaptureScreenshot(folder.File("shot.png"));
    LogCapture log;
    Frames(1);
    EXPECT_TRUE(log.Contains("screenshot saved to " + folder.File("shot.png")));
    const auto loaded = Texture2D::LoadFromFile(folder.File("shot.png"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Width(), Screen::Width());
    EXPECT_EQ(loaded->GetPixel32(3, 3), ToColor32({0.2f, 0.4f, 0.6f, 1.0f}));
    // SaveScreenshot reports failure through its result when the file cannot be written.
    EXPECT_FALSE(graphics->SaveScreenshot("/nonexistent-folder/shot.png"));
}

TEST_F(GraphicsTest, ReadPixelsIntoATextureFromTheActiveTarget) {
    auto target = std::make_shared<RenderTexture>(64, 32);
    camera->SetTargetTexture(target);
    camera->SetBackgroundColor({1, 0, 0, 1});
    camera->Render();
    // Texture2D::ReadPixels takes no source argument; it reads from whichever target is active.
    RenderTexture::SetActive(target.get());
    Texture2D texture(64, 32);
    EXPECT_TRUE(texture.ReadPixels(0, 0, 64, 32, 0, 0));
    EXPECT_EQ(texture.GetPixel32(63, 31), glm::u8vec4(255, 0, 0, 255));
    LogCapture log;
    EXPECT_FALSE(texture.ReadPixels(0, 0, 65, 32, 0, 0));  // wider than the texture
    // The width fits the texture, but starting at x = 32 the area would end at 96 in a target 64
    // wide.
    EXPECT_FALSE(texture.ReadPixels(32, 0, 64, 32, 0, 0));  // leaves the target
    // The active target was set from a raw pointer, so it is cleared before the shared pointer
    // releases the texture.
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(log.CountAtLevel(LogLevel::Warning), 2);
}

// PNG stores its top row first while row 0 here is the bottom one. Opposite corners get different
// colours, so a picture flipped on the way out or in would put red at (0, 1) and fail.
TEST(Texture2D, PngRoundTripKeepsRowsTheRightWayUp) {
    Texture2D t(2, 2);
    t.SetPixel(0, 0, {1, 0, 0, 1});  // bottom-left
    t.SetPixel(1, 1, {0, 0, 1, 1});  // top-right
    testsupport::TempFolder folder;
    ASSERT_TRUE(t.EncodeToPNG(folder.File("t.png")));
    const auto back = Texture2D::LoadFromFile(folder.File("t.png"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetPixel32(0, 0), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(back->GetPixel32(1, 1), glm::u8vec4(0, 0, 255, 255));
    testsupport::WriteFile(folder.File("bad.png"), "not an image");
    LogCapture log;
    EXPECT_EQ(Texture2D::LoadFromFile(folder.File("bad.png")), nullptr);
    EXPECT_EQ(log.CountAtLevel(LogLevel::Error), 1);
}

TEST(Texture2D, ReadPixelsWithoutGraphicsSaysSo) {
    // A world exists, but Graphics::Install is not called for it, so there is nothing to read
    // from.
    World world;
    Texture2D t(4, 4);
    LogCapture log;
    EXPECT_FALSE(t.ReadPixels(0, 0, 4, 4, 0, 0));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no graphics module"));
}

}  // namespace
