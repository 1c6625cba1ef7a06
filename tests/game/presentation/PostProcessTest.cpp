/*
 * Tests blurring a camera's picture, taking stills from it and capturing single objects as
 * textures. One fixture runs without a GPU and checks sizes, bookkeeping and logging; the other
 * draws a real scene offscreen and measures sharpness in the pixels. Both install graphics first
 * and then build the same camera. An effect reaches the camera through PostProcessSystem, which
 * finds it by its id, and a still is taken through the same system.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "game/frame/ServiceLocator.h"
#include "game/presentation/BlurMaterial.h"
#include "game/presentation/CameraPostProcess.h"
#include "game/presentation/CameraTextureGenerator.h"
#include "game/presentation/KawaseBlurPostProcessEffect.h"
#include "game/presentation/PostProcessSystem.h"
#include "support/EngineFixture.h"
#include "support/OffscreenGraphics.h"

using namespace engine;
using namespace Tierfall;

namespace {

// The registry with the post-process system and the main camera registered as "Main".
class PostProcessFixture : public testing_support::EngineFixture {
protected:
    // Keeps the object inactive while its components are added, so _cameraId is already set when
    // activation brings the component to life. The system is added first so that it is there to be
    // registered with.
    void MakeCamera() {
        system = Ostrel::ServiceLocator::AddSystem<PostProcessSystem>();
        GameObject* go = GameObject::Create("Main Camera");
        go->SetActive(false);
        go->SetTag("MainCamera");
        go->GetTransform().SetPosition({0, 0, -10});
        camera = go->AddComponent<Camera>();
        camera->SetBackgroundColor({0.1f, 0.1f, 0.15f, 1.0f});
        post = go->AddComponent<CameraPostProcess>();
        post->_cameraId = "Main";
        go->SetActive(true);
    }
    // The screen size is global, so a size set by one test would otherwise carry over to the next.
    void TearDown() override { Screen::Reset(); }

    // These three are null until MakeCamera has run.
    PostProcessSystem* system = nullptr;
    Camera* camera = nullptr;
    CameraPostProcess* post = nullptr;
};

class HeadlessPostProcessTest : public PostProcessFixture {
protected:
    void SetUp() override {
        GraphicsOptions options;
        options.headless = true;
        Graphics::Install(*world, options);
        MakeCamera();
    }
};

// Adds two effects so that removing one shows the component staying enabled; it goes off with the
// last.
TEST_F(HeadlessPostProcessTest, CameraPostProcessIsActiveOnlyWhileItHasEffects) {
    EXPECT_EQ(system->GetCameraPostProcess("Main"), post);
    EXPECT_FALSE(post->Enabled());
    auto blur = std::make_shared<KawaseBlurPostProcessEffect>(CreateKawaseBlurMaterial());
    auto other = std::make_shared<KawaseBlurPostProcessEffect>(CreateKawaseBlurMaterial());
    system->AddPostProcessEffect("Main", blur);
    system->AddPostProcessEffect("Main", other);
    EXPECT_TRUE(post->Enabled());
    system->RemovePostProcessEffect("Main", blur);
    EXPECT_TRUE(post->Enabled());
    system->RemovePostProcessEffect("Main", other);
    EXPECT_FALSE(post->Enabled());
    Frames(2);
    EXPECT_EQ(camera->TargetTexture(), nullptr);
}

TEST_F(HeadlessPostProcessTest, CaptureIsScreenSizeOverDownSampleAndEffectsStayOffWithOneLogLine) {
    LogCapture log;
    Screen::SetSize(1080, 2340);
    auto blur = std::make_shared<KawaseBlurPostProcessEffect>(CreateKawaseBlurMaterial());
    system->AddPostProcessEffect("Main", blur);
    // Uses the effect's initial down-sampling of 8: 1080 / 8 is 135, and 2340 / 8 is 292.5, which
    // is cut to 292.
    std::shared_ptr<Texture2D> still = system->GenerateTextureFromPostProcessEffect("Main", *blur);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->Width(), 135);
    EXPECT_EQ(still->Height(), 292);
    blur->SetDownSample(1);
    EXPECT_EQ(system->GenerateTextureFromPostProcessEffect("Main", *blur)->Width(), 1080);
    blur->SetDownSample(0);  // a broken setting captures at full size instead of dividing by zero
    EXPECT_EQ(system->GenerateTextureFromPostProcessEffect("Main", *blur)->Height(), 2340);
    Frames(3);
    // The captures and the three frames share a single log line; a message per frame would flood
    // the log.
    EXPECT_EQ(log.Count("no GPU renderer"), 1);
    EXPECT_EQ(camera->TargetTexture(), nullptr);
    // Captures must leave neither a target on the camera nor an active render texture, or later
    // drawing would go to the wrong place.
    EXPECT_EQ(RenderTexture::Active(), nullptr);
}

// An unknown id gives an error and null and must not fall back to the camera that does exist.
TEST_F(HeadlessPostProcessTest, UnknownCameraIdIsLoggedAndChangesNothing) {
    LogCapture log;
    auto blur = std::make_shared<KawaseBlurPostProcessEffect>(CreateKawaseBlurMaterial());
    system->AddPostProcessEffect("Ui", blur);
    EXPECT_EQ(system->GenerateTextureFromPostProcessEffect("Ui", *blur), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no camera registered as \"Ui\""));
    EXPECT_FALSE(post->Enabled());
    system->RemoveCameraPostProcess("Main");
    EXPECT_EQ(system->GetCameraPostProcess("Main"), nullptr);
}

TEST_F(HeadlessPostProcessTest, ObjectCaptureLeavesTheObjectWhereItWas) {
    GameObject* genGo = GameObject::Create("Generator");
    // Inactive until the projection camera and texture size are set, since activation already uses
    // the camera: it switches that object off.
    genGo->SetActive(false);
    genGo->GetTransform().SetPosition({100, 0, 0});
    GameObject* camGo = GameObject::Create("Projection");
    camGo->GetTransform().SetParent(&genGo->GetTransform(), false);
    Camera* projection = camGo->AddComponent<Camera>();
    projection->SetOrthographic(true);
    auto* generator = genGo->AddComponent<CameraTextureGenerator>();
    generator->_projectionCamera = projection;
    generator->_textureSize = {64, 32};
    genGo->SetActive(true);
    // The projection camera's object stays off outside a capture, so it takes no part in normal
    // frames.
    EXPECT_FALSE(camGo->ActiveSelf());

    GameObject* parent = GameObject::Create("Board");
    parent->GetTransform().SetPosition({0, -5, 0});
    GameObject* ball = GameObject::Create("Ball");
    ball->GetTransform().SetParent(&parent->GetTransform(), false);
    ball->GetTransform().SetLocalPosition({1, 2, 3});
    std::shared_ptr<Texture2D> texture = generator->GenerateTextureFrom(ball, 1.0f, 0.25f);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 64);
    EXPECT_EQ(texture->Height(), 32);
    // Half the object's size plus the margin: 1.0 / 2 + 0.25 = 0.75.
    EXPECT_FLOAT_EQ(projection->OrthographicSize(), 0.75f);
    EXPECT_EQ(ball->GetTransform().Parent(), &parent->GetTransform());
    // The parent's (0, -5, 0) plus the local (1, 2, 3). Exact comparison works because floats hold
    // these small whole numbers without error.
    EXPECT_EQ(ball->GetTransform().Position(), glm::vec3(1, -3, 3));
    EXPECT_EQ(ball->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_FALSE(camGo->ActiveSelf());
    EXPECT_EQ(generator->GenerateTextureFrom(nullptr, 1.0f), nullptr);
}

// Mean luminance difference between neighbouring pixels: how sharp the picture is.
double LocalContrast(const Texture2D& t) {
    // Weighted brightness, with green counting most, on a scale from 0 to 255.
    auto lum = [&](int x, int y) {
        const glm::u8vec4 p = t.GetPixel32(x, y);
        return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
    };
    // Adds the steps to the next pixel in x and in y. The loops stop one short of the last column
    // and row, so both neighbours exist, and the divisor counts the pixels visited. The picture
    // must be at least 2 by 2. If brightness changes by 10 at each step, the result is 20.
    double sum = 0.0;
    for (int y = 0; y + 1 < t.Height(); ++y)
        for (int x = 0; x + 1 < t.Width(); ++x)
            sum += std::abs(lum(x + 1, y) - lum(x, y)) + std::abs(lum(x, y + 1) - lum(x, y));
    return sum / (static_cast<double>(t.Width() - 1) * (t.Height() - 1));
}

// Samples at pixel centres, hence the 0.5: for a width of 270 the first column reads at 0.5 / 270.
// Sampling at the corners would shift the picture by half a pixel.
std::shared_ptr<Texture2D> Upscaled(const Texture2D& t, int w, int h) {
    auto out = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out->SetPixel(x, y, t.GetPixelBilinear((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                                                   (static_cast<float>(y) + 0.5f) / static_cast<float>(h)));
    return out;
}

// Largest difference in a single colour channel, with alpha left out. Both textures must have the
// same size, as b is read with the indices of a.
int MaxDifference(const Texture2D& a, const Texture2D& b) {
    int worst = 0;
    for (size_t i = 0; i < a.Pixels32().size(); ++i)
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(a.Pixels32()[i][c]) - int(b.Pixels32()[i][c])));
    return worst;
}

// Draws for real in a hidden window: a checkerboard wall with coloured balls in front of it.
class GlPostProcessTest : public PostProcessFixture {
protected:
    void SetUp() override {
        std::string why;
        graphics = testing_support::InstallOffscreenGraphics(*world, 270, 480, why);
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so the pointers left
        // null here are not used.
        if (!graphics) GTEST_SKIP() << "no display for OpenGL (" << why << "); run under xvfb-run to draw for real";
        MakeCamera();
        // Forty cells over a wall 20 units wide make cells of half a unit. Point filtering keeps
        // their edges hard, which gives the blur tests plenty of contrast to lose.
        auto checker = std::make_shared<Texture2D>(40, 40);
        checker->SetFilter(FilterMode::Point);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                checker->SetPixel32(x, y, (x + y) % 2 ? glm::u8vec4(235, 235, 235, 255) : glm::u8vec4(30, 30, 40, 255));
        checker->Apply();
        auto wall = Material::Create("Unlit");
        wall->SetMainTexture(checker);
        // The camera is at z = -10 and the balls at z = 0, so a wall at z = 2 lies behind them.
        Object(Primitives::Quad(20, 20), wall, {0, 0, 2});
        const glm::vec4 colours[] = {{0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.8f, 0.3f, 1}, {0.2f, 0.4f, 0.95f, 1}};
        for (int i = 0; i < 3; ++i) {
            auto m = Material::Create("Standard");
            m->SetColor(colours[i]);
            // Places the balls on a diagonal: (-2, -1), (0, 0) and (2, 1).
            Object(Primitives::Sphere(1.0f), m, {-2.0f + 2.0f * static_cast<float>(i), -1.0f + static_cast<float>(i), 0});
        }
        // Created but not attached; tests add it to the camera themselves when they want the blur.
        blur = std::make_shared<KawaseBlurPostProcessEffect>(CreateKawaseBlurMaterial());
    }
    void Object(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& m, const glm::vec3& at) {
        GameObject* go = GameObject::Create("Object");
        go->GetTransform().SetPosition(at);
        go->AddComponent<MeshFilter>(mesh);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
    }
    // Changes the shared effect and leaves it changed, so the settings last until the next call.
    // The still is blurred only if the effect is in the camera's list.
    std::shared_ptr<Texture2D> Still(int downSample, float amount) {
        blur->SetDownSample(downSample);
        blur->SetBlur(amount);
        return system->GenerateTextureFromPostProcessEffect("Main", *blur);
    }

    Graphics* graphics = nullptr;
    std::shared_ptr<KawaseBlurPostProcessEffect> blur;
};

// Compares stills of one unchanged scene, so differences between them come from the effect's
// settings.
TEST_F(GlPostProcessTest, BlurredStillDiffersFromTheSharpOneAndHasLowerLocalContrast) {
    const std::shared_ptr<Texture2D> plain = Still(1, 1.0f);  // not in the camera's list yet: no blur
    system->AddPostProcessEffect("Main", blur);
    const std::shared_ptr<Texture2D> sharp = Still(1, 0.0f);
    const std::shared_ptr<Texture2D> blurred = Still(1, 1.5f);
    const std::shared_ptr<Texture2D> menuBlur = Still(8, 1.0f);  // what a menu background uses
    system->RemovePostProcessEffect("Main", blur);

    ASSERT_EQ(sharp->Width(), 270);
    // One step of tolerance covers rounding to 8 bits on the way through the extra texture.
    EXPECT_LE(MaxDifference(*plain, *sharp), 1);  // blur 0 leaves the picture untouched
    // Makes sure the sharp picture has contrast to begin with; otherwise the relative limits below
    // would say little.
    EXPECT_GT(LocalContrast(*sharp), 5.0);
    EXPECT_GT(MaxDifference(*sharp, *blurred), 40);
    EXPECT_LT(LocalContrast(*blurred), 0.8 * LocalContrast(*sharp));
    // Stretched to full size first, because contrast between neighbouring pixels can only be
    // compared at equal resolution.
    EXPECT_LT(LocalContrast(*Upscaled(*menuBlur, 270, 480)), 0.5 * LocalContrast(*sharp));
    // 270 / 8 is 33.75, cut to 33, while 480 / 8 is exactly 60.
    EXPECT_EQ(menuBlur->Width(), 33);
    EXPECT_EQ(menuBlur->Height(), 60);
    EXPECT_EQ(camera->TargetTexture(), nullptr);

    // Writes the pictures for viewing by eye when the variable names a directory; otherwise this
    // part is skipped.
    if (const char* dir = std::getenv("TIERFALL_BLUR_SHOTS")) {
        EXPECT_TRUE(sharp->EncodeToPNG(std::string(dir) + "/blur-sharp.png"));
        // As the menu shows it: the small still stretched over the screen.
        EXPECT_TRUE(Upscaled(*menuBlur, 270, 480)->EncodeToPNG(std::string(dir) + "/blur-blurred.png"));
        EXPECT_TRUE(blurred->EncodeToPNG(std::string(dir) + "/blur-blurred-full.png"));
    }
}

TEST_F(GlPostProcessTest, EffectInTheListBlursEveryFrameUntilRemoved) {
    // Draws one frame without the effect as the baseline for both comparisons below.
    Frames(1);
    const double sharp = LocalContrast(*graphics->ReadScreen());
    blur->SetBlur(1.5f);
    system->AddPostProcessEffect("Main", blur);
    Frames(1);
    EXPECT_LT(LocalContrast(*graphics->ReadScreen()), 0.8 * sharp);
    EXPECT_EQ(camera->TargetTexture(), nullptr);  // the detour is invisible between frames
    system->RemovePostProcessEffect("Main", blur);
    Frames(1);
    // After removal the contrast must return to within one percent of the baseline.
    EXPECT_NEAR(LocalContrast(*graphics->ReadScreen()), sharp, 0.01 * sharp);
}

TEST_F(GlPostProcessTest, ObjectCaptureDrawsTheObjectIntoTheTexture) {
    GameObject* genGo = GameObject::Create("Generator");
    genGo->SetActive(false);
    // The object to capture stays at the origin, 50 units away and outside the projection camera's
    // view, so it can appear in the texture only if the capture brings it there.
    genGo->GetTransform().SetPosition({50, 0, 0});
    GameObject* camGo = GameObject::Create("Projection");
    camGo->GetTransform().SetParent(&genGo->GetTransform(), false);
    camGo->GetTransform().SetLocalPosition({0, 0, -5});
    Camera* projection = camGo->AddComponent<Camera>();
    projection->SetOrthographic(true);
    // Fully transparent black, so pixels the object does not cover read as zero.
    projection->SetBackgroundColor({0, 0, 0, 0});
    auto* generator = genGo->AddComponent<CameraTextureGenerator>();
    generator->_projectionCamera = projection;
    generator->_textureSize = {64, 64};
    genGo->SetActive(true);

    GameObject* number = GameObject::Create("Number");
    auto red = Material::Create("Unlit");
    red->SetColor({1, 0, 0, 1});
    number->AddComponent<MeshFilter>(Primitives::Quad(1, 1));
    number->AddComponent<MeshRenderer>()->SetSharedMaterial(red);
    std::shared_ptr<Texture2D> texture = generator->GenerateTextureFrom(number, 1.0f, 0.5f);
    ASSERT_NE(texture, nullptr);
    // Half of 1.0 plus the margin of 0.5 gives a half-height of 1, so 64 pixels span 2 units. The
    // quad, 1 unit wide, covers about pixels 16 to 48: the centre at 32 is red, and 2 lies in the
    // margin.
    EXPECT_EQ(texture->GetPixel32(32, 32), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(texture->GetPixel32(2, 2).r, 0);  // the margin stays clear
    EXPECT_EQ(number->GetTransform().Position(), glm::vec3(0.0f));
}

}  // namespace
