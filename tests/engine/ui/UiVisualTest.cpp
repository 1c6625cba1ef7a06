/*
 * Draws real widgets into an offscreen 540x960 target and judges them by the pixels read back.
 * Each test installs the graphics, builds a camera and a canvas, runs frames, then counts pixels
 * near an expected colour inside rectangles taken from the layout. A change to a widget reaches
 * the pixels only through another world->Frame(). Without a display or working graphics the tests
 * skip instead of failing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiRenderer.h"
#include "support/EngineFixture.h"
#include "support/OffscreenGraphics.h"

using namespace engine;

namespace {

class UiVisual : public testing_support::EngineFixture {};

// `pos` is measured from the anchor point on the parent, in layout units, and so are `size` and
// `radius`. A radius of half the height gives round ends, as the slider track (44 high, 22) and
// the button (170 high, 85) use.
GameObject* Card(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos,
                  glm::vec4 color, float radius) {
    GameObject* go = CreateUiObject(name, parent);
    go->GetComponent<RectTransform>()->Place(anchor, size, pos);
    auto* image = go->AddComponent<Image>();
    image->SetColor(color);
    image->SetCornerRadius(radius);
    return go;
}

// The text takes its rectangle from the parent, so callers position the parent and not the label.
// It is no raycast target, which keeps a button's label from taking the pointer in place of the
// button.
Text* Label(GameObject* parent, const std::string& text, float size, glm::vec4 color) {
    GameObject* go = CreateUiObject("Label", parent);
    go->GetComponent<RectTransform>()->FillParent();
    auto* label = go->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetRaycastTarget(false);
    return label;
}

// Compares red, green and blue only; alpha is ignored. The wanted colour is rounded to 8 bits
// first: a green of 0.55 becomes 140, and a tolerance of 6 then accepts 134 to 146.
bool UiPixelNear(glm::u8vec4 a, glm::vec4 b, int tolerance) {
    const glm::ivec4 want(glm::round(b * 255.0f));
    for (int i = 0; i < 3; ++i)
        if (std::abs(static_cast<int>(a[i]) - want[i]) > tolerance) return false;
    return true;
}

}  // namespace

TEST_F(UiVisual, PanelWithButtonSliderAndChineseLabel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    UiFont::SetDefaultLanguage("zh-cn", "WenQuanYi Micro Hei");  // an earlier test may have left English's
    std::string why;
    Graphics* graphics = testing_support::InstallOffscreenGraphics(*world, 540, 960, why);
    if (!graphics) GTEST_SKIP() << why;

    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->AddComponent<Camera>()->SetBackgroundColor({0.11f, 0.16f, 0.27f, 1.0f});

    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    const glm::vec4 panelColor(0.16f, 0.19f, 0.30f, 0.96f);
    const glm::vec4 buttonColor(1.0f, 0.55f, 0.12f, 1.0f);
    const glm::vec4 textColor(1.0f, 1.0f, 1.0f, 1.0f);
    const glm::vec4 gold(1.0f, 0.84f, 0.30f, 1.0f);

    GameObject* panel = Card("Card", canvasObject, {0.5f, 0.5f}, {900, 1100}, {0, 0}, panelColor, 60);
    Card("Header", panel, {0.5f, 1.0f}, {900, 180}, {0, 0}, {0.24f, 0.29f, 0.46f, 1.0f}, 60);
    GameObject* titleBox = CreateUiObject("Title", panel);
    titleBox->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {860, 180}, {0, 0});
    Text* title = Label(titleBox, "最高分: 2048", 84, gold);
    title->SetOutline({0.05f, 0.05f, 0.10f, 1.0f}, 3);

    GameObject* scoreBox = CreateUiObject("Score", panel);
    scoreBox->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {800, 200}, {0, 170});
    Text* score = Label(scoreBox, "Level 12", 110, textColor);

    // Slider: a track, a fill and a round handle.
    GameObject* sliderObject = Card("Slider", panel, {0.5f, 0.5f}, {700, 44}, {0, -30}, {0.09f, 0.11f, 0.18f, 1.0f}, 22);
    auto* slider = sliderObject->AddComponent<Slider>();
    GameObject* fill = Card("Fill", sliderObject, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.30f, 0.85f, 0.55f, 1.0f}, 22);
    GameObject* handleArea = CreateUiObject("HandleArea", sliderObject);
    // The area covers the whole track, so the handle's anchors are fractions of the track itself.
    handleArea->GetComponent<RectTransform>()->FillParent();
    GameObject* handle = Card("Handle", handleArea, {0.5f, 0.5f}, {76, 76}, {0, 0}, {0.95f, 0.97f, 1.0f, 1.0f}, 38);
    slider->SetFillRect(fill->GetComponent<RectTransform>());
    // The handle's size is set after this because its height counts on top of the track's: 44 + 32
    // = 76, equal to its width, with a corner radius of 38.
    slider->SetHandleRect(handle->GetComponent<RectTransform>());
    // The handle spans the track's height; 32 more makes it a 76-unit circle.
    handle->GetComponent<RectTransform>()->SetSizeDelta({76, 32});
    slider->SetValue(0.65f);

    GameObject* buttonObject = Card("PlayButton", panel, {0.5f, 0.0f}, {560, 170}, {0, 190}, buttonColor, 85);
    buttonObject->AddComponent<Button>();
    Label(buttonObject, "Play", 92, textColor)->SetOutline({0.55f, 0.25f, 0.0f, 1.0f}, 2);

    world->Frame();
    world->Frame();
    ASSERT_NE(UiRenderer::Current(), nullptr);
    EXPECT_GT(UiRenderer::Current()->LastDrawCount(), 0);

    // The glyphs come from a CJK-capable font: 最 is in the atlas, not drawn as the fallback mark.
    ImFont* font = UiRenderer::Current()->Fonts().Find(title->Font().get(), 84 * 0.5f);
    // The atlas is searched by pixel size: 84 units at 0.5 pixels per unit is 42.
    ASSERT_NE(font, nullptr);
    if (!UiFont::Default()->IsBuiltin()) {
        // The variant without fallback returns null for a missing glyph, so a non-null result
        // proves the character itself was baked. FindGlyph would hand back the fallback mark and
        // hide the difference.
        EXPECT_NE(font->FindGlyphNoFallback(0x6700), nullptr);
    }

    // Reads what the last frame left, so a world->Frame() must come between a change and the next
    // count. The rectangle is cut down to whole pixels.
    auto countNear = [&](const UiRect& r, glm::vec4 color, int tolerance) {
        std::vector<glm::u8vec4> pixels;
        const glm::ivec4 rect(static_cast<int>(r.min.x), static_cast<int>(r.min.y), static_cast<int>(r.Width()),
                              static_cast<int>(r.Height()));
        EXPECT_TRUE(graphics->ReadPixels(nullptr, rect, pixels));
        int n = 0;
        for (glm::u8vec4 p : pixels) n += UiPixelNear(p, color, tolerance) ? 1 : 0;
        return n;
    };
    const UiRect titleRect = titleBox->GetComponent<RectTransform>()->ScreenRect();
    // The title box covers 430x90 pixels, yet the threshold is low, because glyphs fill only part
    // of it and their smoothed edges and outline have other colours.
    EXPECT_GT(countNear(titleRect, gold, 12), 150) << "the title's glyphs are drawn in its colour";
    const UiRect scoreRect = scoreBox->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_GT(countNear(scoreRect, textColor, 10), 150);
    // A control: a colour that is not in this area must count as zero, otherwise the counts above
    // would prove little.
    EXPECT_EQ(countNear(scoreRect, buttonColor, 10), 0);
    // With the label off, the white must vanish, which ties the pixels counted above to the label.
    // The slider cannot disturb this: the score box starts 70 units above the panel's centre, and
    // the handle reaches only -30 + 38 = 8.
    score->SetEnabled(false);
    world->Frame();
    EXPECT_EQ(countNear(scoreRect, textColor, 10), 0) << "and nothing of that colour without the label";

    const UiRect button = buttonObject->GetComponent<RectTransform>()->ScreenRect();
    // An 8x8 patch, hence exactly 64 pixels. The button is 280 pixels wide, so the patch starts
    // about 34 pixels in: at mid-height that is inside the rounded end and still left of the
    // label.
    const UiRect nearLeftEdge{{button.min.x + button.Width() * 0.12f, button.Center().y - 4},
                              {button.min.x + button.Width() * 0.12f + 8, button.Center().y + 4}};
    EXPECT_EQ(countNear(nearLeftEdge, buttonColor, 6), 64) << "the button's colour fills the button";
    EXPECT_GT(countNear(button, textColor, 10), 80) << "with its label on it";
    std::vector<glm::u8vec4> corner;
    // The corner radius is 85 units, or 42.5 pixels. A pixel this close to the corner lies about
    // 58 pixels from the arc's centre, well outside the filled shape.
    ASSERT_TRUE(graphics->ReadPixels(nullptr, {static_cast<int>(button.min.x) + 1, static_cast<int>(button.min.y) + 1, 1, 1}, corner));
    EXPECT_FALSE(UiPixelNear(corner[0], buttonColor, 30)) << "the corners are rounded off";

    // Brings the score back, and draws once more, so that the screenshot shows the complete panel.
    score->SetEnabled(true);
    world->Frame();
    EXPECT_TRUE(graphics->SaveScreenshot("/tmp/ui-widgets.png"));
}

// A right-aligned count too wide for its place: shrinking, it stays inside; left alone, it runs out to the left.
TEST_F(UiVisual, ShrinkToFitKeepsALongCountInsideItsPlace) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    std::string why;
    Graphics* graphics = testing_support::InstallOffscreenGraphics(*world, 540, 960, why);
    if (!graphics) GTEST_SKIP() << why;
    // On black, any bright pixel beside the box can only be ink from the count.
    GameObject::Create("Camera")->AddComponent<Camera>()->SetBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* box = CreateUiObject("Place", canvasObject);
    box->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {200, 100}, {100, 0});
    const glm::vec4 white(1.0f);
    Text* count = Label(box, "8,888,888", 80, white);
    // Right alignment pins the end of the text to the box's right edge, so the excess sticks out
    // on the left, where the strip below looks for it.
    count->SetAlignment(TextAnchor::MiddleRight);

    // 200x100 units placed 100 to the right of the centre: x 270 to 370 and y 455 to 505 in
    // pixels. The box does not move afterwards, so one reading serves both checks.
    const UiRect place = box->GetComponent<RectTransform>()->ScreenRect();
    // Draws a frame first, so each call sees the settings made just before it. The strip runs from
    // the screen's left edge to one pixel short of the box, which leaves out a smoothed edge on
    // the border; the low limit of 60 still catches faint ink.
    auto inkLeftOfPlace = [&] {
        world->Frame();
        std::vector<glm::u8vec4> pixels;
        const glm::ivec4 strip(0, static_cast<int>(place.min.y), static_cast<int>(place.min.x) - 1,
                               static_cast<int>(place.Height()));
        EXPECT_TRUE(graphics->ReadPixels(nullptr, strip, pixels));
        int n = 0;
        for (glm::u8vec4 p : pixels) n += p.r > 60 ? 1 : 0;
        return n;
    };
    EXPECT_GT(inkLeftOfPlace(), 100) << "the count is wider than its place at this size";
    count->SetShrinkToFit(true);
    EXPECT_EQ(inkLeftOfPlace(), 0);
    // No new frame is needed: the call above has already drawn the shrunken text. This read guards
    // against passing because nothing was drawn at all, and its higher limit of 200 counts solid
    // strokes only.
    std::vector<glm::u8vec4> inside;
    ASSERT_TRUE(graphics->ReadPixels(nullptr, {static_cast<int>(place.min.x), static_cast<int>(place.min.y),
                                               static_cast<int>(place.Width()), static_cast<int>(place.Height())},
                                     inside));
    int lit = 0;
    for (glm::u8vec4 p : inside) lit += p.r > 200 ? 1 : 0;
    EXPECT_GT(lit, 300) << "and it is still drawn, smaller";
}
