/*
 * Renders a settings menu over a blurred game view into an offscreen 540 by 960 screen and judges
 * the result by its pixels. A small 3D board is drawn and read back first as the sharp reference;
 * then the screen system stacks the menu, whose background takes a still of the board and blurs
 * it. Comparisons use only the strips above and below the panel, where the background shows. The
 * texts are checked by counting pixels of their colour with and without them, and at the end the
 * menu is removed and the sharp board has to return. Without a display or offscreen graphics the
 * test is skipped.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/frame/ServiceLocator.h"
#include "game/presentation/BlurMaterial.h"
#include "game/presentation/CameraPostProcess.h"
#include "game/presentation/KawaseBlurPostProcessEffect.h"
#include "game/presentation/PostProcessSystem.h"
#include "game/ui/UIScreenBlurBackground.h"
#include "game/ui/UITransitionBlur.h"
#include "game/ui/UiButton.h"
#include "game/ui/UiSystem.h"
#include "game/ui/UiTransitionFade.h"
#include "support/EngineFixture.h"
#include "support/OffscreenGraphics.h"

using namespace engine;
using namespace UiPackage;

namespace {

// Adds nothing to the base; it is a type of its own so that the stack and remove calls can name
// this screen.
class SettingsScreen : public UiScreen {};

// Makes a coloured box with rounded corners and returns its object, so that further boxes and
// labels can be nested in it. Size and position are in layout units, relative to the anchor in the
// parent.
GameObject* Panel(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos,
                  glm::vec4 color, float radius) {
    GameObject* go = CreateUiObject(name, parent);
    go->GetComponent<RectTransform>()->Place(anchor, size, pos);
    auto* image = go->AddComponent<Image>();
    image->SetColor(color);
    image->SetCornerRadius(radius);
    return go;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, glm::vec2 size, glm::vec2 pos,
            float fontSize, glm::vec4 color) {
    GameObject* go = CreateUiObject(name, parent);
    go->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, size, pos);
    auto* label = go->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    // A label lies on top of its button, so it must not catch the pointer in the button's place.
    label->SetRaycastTarget(false);
    return label;
}

void Solid(const std::shared_ptr<Mesh>& mesh, glm::vec4 color, glm::vec3 at) {
    GameObject* go = GameObject::Create("Object");
    go->GetTransform().SetPosition(at);
    go->AddComponent<MeshFilter>(mesh);
    // Each object gets a material of its own; a shared one would give them all the colour set
    // last.
    auto material = Material::Create("Standard");
    material->SetColor(color);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
}

// Average brightness change from a pixel to its neighbours in x and y, on a scale of 0 to 255. An
// even picture gives 0; a 2 by 2 one with a black and a white column gives 255. Blurring spreads
// edges out and lowers the value. The texture must be at least 2 by 2, since the last row and
// column serve only as neighbours.
double EdgeContrast(const Texture2D& t) {
    auto lum = [&](int x, int y) {
        const glm::u8vec4 p = t.GetPixel32(x, y);
        return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
    };
    double sum = 0.0;
    for (int y = 0; y + 1 < t.Height(); ++y)
        for (int x = 0; x + 1 < t.Width(); ++x)
            sum += std::abs(lum(x + 1, y) - lum(x, y)) + std::abs(lum(x, y + 1) - lum(x, y));
    return sum / (static_cast<double>(t.Width() - 1) * (t.Height() - 1));
}

// Compares red, green and blue and leaves alpha out. The wanted colour is scaled to bytes first: a
// green of 0.80 becomes 204, so a tolerance of 14 accepts 190 to 218.
bool ScreenPixelNear(glm::u8vec4 a, glm::vec4 b, int tolerance) {
    const glm::ivec4 want(glm::round(b * 255.0f));
    for (int i = 0; i < 3; ++i)
        if (std::abs(static_cast<int>(a[i]) - want[i]) > tolerance) return false;
    return true;
}

class ScreensVisual : public testing_support::EngineFixture {
protected:
    // The screen size is global and would otherwise carry over into the next test.
    void TearDown() override { Screen::Reset(); }
};

TEST_F(ScreensVisual, SettingsScreenOverTheBlurredBoard) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    std::string why;
    // Gives null and fills in the reason when no offscreen graphics can be made, which skips the
    // test instead of failing it.
    Graphics* graphics = testing_support::InstallOffscreenGraphics(*world, 540, 960, why);
    if (!graphics) GTEST_SKIP() << why;

    // The board: a floor and a few coloured balls, seen by the main camera.
    Ostrel::ServiceLocator::AddSystem<Tierfall::PostProcessSystem>();
    GameObject* cameraObject = GameObject::Create("Main Camera");
    // Built inactive so that the tag and the camera id are set before the components wake.
    cameraObject->SetActive(false);
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetPosition({0, 9.0f, -12.0f});
    cameraObject->GetTransform().SetEulerAngles({35.0f, 0, 0});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetBackgroundColor({0.36f, 0.62f, 0.86f, 1.0f});
    cameraObject->AddComponent<Tierfall::CameraPostProcess>()->_cameraId = "Main";
    cameraObject->SetActive(true);
    GameObject::Create("Sun")->AddComponent<Light>();
    GameObject::Find("Sun")->GetTransform().SetEulerAngles({50.0f, -30.0f, 0});
    Solid(Primitives::Plane(60, 80), {0.93f, 0.85f, 0.70f, 1}, {0, -0.5f, 20});
    const glm::vec4 colours[] = {{0.95f, 0.30f, 0.30f, 1}, {0.98f, 0.78f, 0.20f, 1}, {0.30f, 0.80f, 0.45f, 1},
                                 {0.30f, 0.55f, 0.98f, 1}, {0.75f, 0.40f, 0.95f, 1}, {1.0f, 0.55f, 0.20f, 1}};
    const auto ball = Primitives::Sphere(0.5f, 16, 8);
    // Twelve rows of six small balls, with odd rows shifted by 0.5. The colour index moves on by
    // two per row, so row 0 starts with colour 0 and row 1 with colour 2, which puts different
    // colours side by side and gives the blur edges to soften.
    for (int row = 0; row < 12; ++row)
        for (int i = 0; i < 6; ++i) {
            const float x = -2.9f + 1.1f * static_cast<float>(i) + (row % 2 ? 0.5f : 0.0f);
            Solid(ball, colours[(i + 2 * row) % 6], {x, 0.0f, -7.3f + 1.0f * static_cast<float>(row)});
        }
    // Large balls far behind, from x = -12 to 12, for the part of the view beyond the small ones.
    for (int i = 0; i < 5; ++i)
        Solid(Primitives::Sphere(2.2f, 16, 8), colours[(i + 3) % 6], {-12.0f + 6.0f * static_cast<float>(i), 1.7f, 30.0f});

    // The interface: one canvas, the screens parent, a blurred background and the settings screen.
    GameObject* canvasObject = GameObject::Create("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    GameObject* screens = CreateUiObject("Screens", canvasObject);
    screens->GetComponent<RectTransform>()->FillParent();

    GameObject* backgroundObject = CreateUiObject("BlurBackground", screens);
    backgroundObject->GetComponent<RectTransform>()->FillParent();
    // Inactive until its image, effect and transition are assigned.
    backgroundObject->SetActive(false);
    GameObject* stillObject = CreateUiObject("Still", backgroundObject);
    stillObject->GetComponent<RectTransform>()->FillParent();
    auto* still = stillObject->AddComponent<RawImage>();
    still->SetColor({0.78f, 0.80f, 0.88f, 1.0f});  // dimmed a little behind the menu
    auto* background = backgroundObject->AddComponent<UIScreenBlurBackground>();
    background->_image = still;
    background->_blurEffect =
        std::make_shared<Tierfall::KawaseBlurPostProcessEffect>(Tierfall::CreateKawaseBlurMaterial());
    // As long as the fade of the settings screen below, so one wait of 0.5 s covers both.
    background->_transition = std::make_shared<UITransitionBlur>(0.3f);

    GameObject* screenObject = CreateUiObject("Settings", screens);
    screenObject->GetComponent<RectTransform>()->FillParent();
    screenObject->SetActive(false);
    auto* settings = screenObject->AddComponent<SettingsScreen>();
    settings->_transition = std::make_shared<UiTransitionFade>(0.3f);

    const glm::vec4 white(1.0f);
    const glm::vec4 gold(1.0f, 0.80f, 0.22f, 1.0f);
    const glm::vec4 ink(0.30f, 0.22f, 0.45f, 1.0f);
    GameObject* panel = Panel("Panel", screenObject, {0.5f, 0.5f}, {900, 1180}, {0, 0}, {0.99f, 0.96f, 0.92f, 1.0f}, 70);
    GameObject* header = Panel("Header", panel, {0.5f, 1.0f}, {900, 220}, {0, 0}, {0.52f, 0.36f, 0.86f, 1.0f}, 70);
    // A square-cornered strip along the header's lower edge. At 80 high it covers the header's
    // rounded bottom corners of radius 70, so that only the top ones stay round.
    Panel("HeaderBase", header, {0.5f, 0.0f}, {900, 80}, {0, 0}, {0.52f, 0.36f, 0.86f, 1.0f}, 0);
    Text* title = Label(header, "Title", "设置", {600, 120}, {0, 20}, 100, white);
    title->SetOutline({0.28f, 0.16f, 0.52f, 1.0f}, 3);
    Label(header, "Subtitle", "Settings", {600, 60}, {0, -62}, 48, {0.92f, 0.88f, 1.0f, 1.0f});

    GameObject* bestBox = Panel("Best", panel, {0.5f, 0.5f}, {720, 150}, {0, 250}, {0.97f, 0.90f, 0.78f, 1.0f}, 40);
    Text* best = Label(bestBox, "BestLabel", "最高分: 2048", {700, 140}, {0, 0}, 84, gold);
    best->SetOutline({0.55f, 0.33f, 0.05f, 1.0f}, 3);

    Label(panel, "VolumeLabel", "Music", {700, 70}, {0, 105}, 56, ink)->SetAlignment(TextAnchor::MiddleLeft);
    GameObject* sliderObject = Panel("Slider", panel, {0.5f, 0.5f}, {700, 44}, {0, 30}, {0.86f, 0.82f, 0.92f, 1.0f}, 22);
    auto* slider = sliderObject->AddComponent<Slider>();
    // Created with no size, as the slider lays it out from its value.
    GameObject* fill = Panel("Fill", sliderObject, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.52f, 0.36f, 0.86f, 1.0f}, 22);
    GameObject* handleArea = CreateUiObject("HandleArea", sliderObject);
    handleArea->GetComponent<RectTransform>()->FillParent();
    GameObject* handle = Panel("Handle", handleArea, {0.5f, 0.5f}, {80, 80}, {0, 0}, white, 40);
    slider->SetFillRect(fill->GetComponent<RectTransform>());
    slider->SetHandleRect(handle->GetComponent<RectTransform>());
    // Set after the handle is given to the slider. The 36 comes on top of the 44 of the area it
    // stretches over, which makes 80, the same as its width, so a radius of 40 draws a circle.
    handle->GetComponent<RectTransform>()->SetSizeDelta({80, 36});
    slider->SetValue(0.7f);

    const glm::vec4 green(0.28f, 0.78f, 0.42f, 1.0f);
    GameObject* play = Panel("Continue", panel, {0.5f, 0.0f}, {620, 160}, {0, 330}, green, 80);
    auto* playButton = play->AddComponent<UiButton>();
    // The label starts empty and has to be assigned before SetText, which writes the caption
    // through it.
    playButton->_textLbl = Label(play, "ContinueLabel", "", {600, 150}, {0, 0}, 76, white);
    playButton->SetText("Continue");
    playButton->_textLbl->SetOutline({0.12f, 0.45f, 0.22f, 1.0f}, 3);
    GameObject* quit = Panel("Quit", panel, {0.5f, 0.0f}, {620, 140}, {0, 140}, {0.96f, 0.42f, 0.38f, 1.0f}, 70);
    quit->AddComponent<UiButton>();
    Label(quit, "QuitLabel", "退出 Quit", {600, 130}, {0, 0}, 64, white)->SetOutline({0.55f, 0.15f, 0.12f, 1.0f}, 3);

    GameObject* systemObject = GameObject::Create("UiSystem");
    // Kept inactive until the canvas, the parent and the entry are filled in, so that the system
    // wakes with its full list of screens.
    systemObject->SetActive(false);
    auto* system = systemObject->AddComponent<UiSystem>();
    system->_mainCanvas = canvas;
    system->_screensParent = screens;
    UiScreenEntry entry;
    entry._uisScreen = settings;
    entry._useBackground = true;
    entry._backgroundScreen = background;
    system->_uiScreensEntries.push_back(entry);
    systemObject->SetActive(true);

    // One frame with no screen stacked, read back before the menu opens: this is the reference for
    // every later comparison.
    world->Frame();
    const std::shared_ptr<Texture2D> sharpScreen = graphics->ReadScreen();
    ASSERT_NE(sharpScreen, nullptr);

    UiSystem::StackUiScreen<SettingsScreen>();
    // Checked without running a frame in between, so both pictures have to be made during the
    // stacking call itself.
    ASSERT_NE(background->NormalTexture(), nullptr);
    ASSERT_NE(background->BlurTexture(), nullptr);
    EXPECT_EQ(background->NormalTexture()->Width(), 540);
    // The blurred picture is an eighth as wide; the integer division gives 67.
    EXPECT_EQ(background->BlurTexture()->Width(), 540 / 8);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(background->Blur(), 1.0f);
    EXPECT_FLOAT_EQ(settings->GetAlpha(), 1.0f);
    // Taking the still must not leave the camera drawing into a texture, or the screen would stop
    // being updated.
    EXPECT_EQ(camera->TargetTexture(), nullptr);

    const std::shared_ptr<Texture2D> shown = graphics->ReadScreen();
    ASSERT_NE(shown, nullptr);
    // Outside the panel, above and below it, the game view shows: blurred, so smoother than the sharp frame.
    const UiRect panelRect = panel->GetComponent<RectTransform>()->ScreenRect();
    // Two pixels of distance keep the panel's softened edge out of the strips.
    const int below = static_cast<int>(panelRect.min.y) - 2;
    const int above = static_cast<int>(panelRect.max.y) + 2;
    // Leaves at least about 20 rows on either side, so that the contrast is measured on a real
    // piece of the view.
    ASSERT_GT(below, 20);
    ASSERT_LT(above, 940);
    // Joins the rows under the panel and those over it into one picture. With below at 183 and
    // above at 777 on a 960 high screen it has 183 + 183 = 366 rows, and its row 183 comes from
    // row 777. All the compared pictures are cut at the same place, so the seam is in each of
    // them.
    auto outside = [&](const Texture2D& t) {
        const int h = below + (t.Height() - above);
        auto out = std::make_shared<Texture2D>(t.Width(), h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < t.Width(); ++x) out->SetPixel32(x, y, t.GetPixel32(x, y < below ? y : above + (y - below)));
        return out;
    };
    const auto sharpOutside = outside(*sharpScreen);
    const auto shownOutside = outside(*shown);
    // Without enough edges in the sharp frame, the relative check that follows would prove
    // nothing.
    EXPECT_GT(EdgeContrast(*sharpOutside), 2.0) << "the board has edges to blur";
    EXPECT_LT(EdgeContrast(*shownOutside), 0.5 * EdgeContrast(*sharpOutside));
    EXPECT_LT(EdgeContrast(*outside(*background->NormalTexture())) - EdgeContrast(*sharpOutside), 0.5)
        << "the sharp still is the frame as the camera draws it";
    int differing = 0;
    for (int y = 0; y < sharpOutside->Height(); ++y)
        for (int x = 0; x < sharpOutside->Width(); ++x) {
            // Widened to signed integers first, so that the differences can be negative before
            // abs.
            const glm::ivec4 p(sharpOutside->GetPixel32(x, y)), q(shownOutside->GetPixel32(x, y));
            // The three channel differences are added up: 10 + 8 + 7 = 25 counts as different, 8 +
            // 8 + 8 = 24 does not.
            differing += (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b)) > 24 ? 1 : 0;
        }
    EXPECT_GT(differing, sharpOutside->Height() * sharpOutside->Width() / 10) << "the background is not the sharp frame";

    // The texts are drawn: the gold of the best score and the white of the title, and none of either without them.
    auto countNear = [&](const Texture2D& t, const UiRect& r, glm::vec4 color, int tolerance) {
        int n = 0;
        for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
            for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x)
                n += ScreenPixelNear(t.GetPixel32(x, y), color, tolerance) ? 1 : 0;
        return n;
    };
    // Both rectangles are taken while the texts are enabled and used again after they are switched
    // off, so the same pixels are counted both times.
    const UiRect bestRect = best->GetRectTransform()->ScreenRect();
    const UiRect titleRect = title->GetRectTransform()->ScreenRect();
    // Gold is (255, 204, 56) in bytes, while the box behind it is about (247, 230, 199). The blue
    // channel alone keeps them apart, so only the lettering can match.
    EXPECT_GT(countNear(*shown, bestRect, gold, 14), 150);
    EXPECT_GT(countNear(*shown, titleRect, white, 10), 150);
    EXPECT_TRUE(graphics->SaveScreenshot("/tmp/screens.png"));

    // Only the two texts go; their boxes stay. A count of zero then proves that the matching
    // pixels came from the glyphs and not from the surroundings.
    best->SetEnabled(false);
    title->SetEnabled(false);
    world->Frame();
    const std::shared_ptr<Texture2D> withoutText = graphics->ReadScreen();
    EXPECT_EQ(countNear(*withoutText, bestRect, gold, 14), 0);
    EXPECT_EQ(countNear(*withoutText, titleRect, white, 10), 0);
    best->SetEnabled(true);
    title->SetEnabled(true);

    // Removing the screen takes the background away and leaves the sharp board.
    UiSystem::RemoveUiScreen<SettingsScreen>();
    // Longer than the 0.3 s transitions, so the background has finished leaving and must have let
    // go of its blurred picture.
    Seconds(0.5);
    EXPECT_FALSE(background->IsVisible());
    EXPECT_EQ(background->BlurTexture(), nullptr);
    const std::shared_ptr<Texture2D> after = graphics->ReadScreen();
    // Allows 5 percent of the first contrast: for a contrast of 4 the result may lie between 3.8
    // and 4.2. A blur left behind would fall well below that.
    EXPECT_NEAR(EdgeContrast(*outside(*after)), EdgeContrast(*sharpOutside), 0.05 * EdgeContrast(*sharpOutside));
}

}  // namespace
