#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiFontAtlas.h"
#include "engine/ui/UiRenderer.h"
#include "support/EngineFixture.h"
#include "support/OffscreenGraphics.h"

using namespace engine;

namespace {

const std::string kMixed = "Level 12 最高分 2048 ×3";
const int kMaxFaces = static_cast<int>(UiFontAtlas::kLadder.size()) + UiFontAtlas::kMaxSteadyFaces;

// Frames of the atlas alone: every text of the frame asks, then the atlas builds.
void AtlasFrame(UiFontAtlas& atlas, const std::vector<std::pair<float, std::string>>& texts) {
    atlas.NextFrame();
    for (const auto& [px, text] : texts) atlas.Require(UiFont::Default(), px, text);
    atlas.BuildIfNeeded();
}

float BakedSize(const UiFontAtlas& atlas, float px) {
    const ImFont* font = atlas.Find(UiFont::Default().get(), px);
    return font ? font->FontSize : 0.0f;
}

class UiFontAtlasWindow : public testing_support::EngineFixture {};

Text* Label(GameObject* canvas, const std::string& text, glm::vec2 center, float size, glm::vec4 color) {
    GameObject* go = CreateUiObject("Label", canvas);
    go->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {540, 180}, center);
    auto* label = go->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetRaycastTarget(false);
    return label;
}

}  // namespace

// A moving text is drawn from the next larger ladder size (never an unbounded new face); a text that holds its
// size gets that size exactly.
TEST(UiFontAtlas, MovingTextTakesTheNextLargerLadderSizeAndHeldTextItsOwn) {
    UiFontAtlas atlas;
    const struct {
        float px;
        float baked;
    } moving[] = {{3.0f, 6}, {6.0f, 6}, {6.2f, 8}, {31.9f, 32}, {32.0f, 32}, {32.01f, 38}, {41.6f, 45},
                  {170.0f, 180}, {216.0f, 216}, {300.0f, 216}};
    for (const auto& c : moving) {
        AtlasFrame(atlas, {{c.px, "42"}});
        EXPECT_EQ(BakedSize(atlas, c.px), c.baked) << c.px << " px";
    }

    // Held for a while: 41.6 px is baked at 42, 32.4 px at the ladder's own 32.
    for (int i = 0; i < UiFontAtlas::kSteadyFrames; ++i) AtlasFrame(atlas, {{41.6f, "42"}, {32.4f, "7"}});
    EXPECT_EQ(BakedSize(atlas, 41.6f), 42.0f);
    EXPECT_EQ(BakedSize(atlas, 32.4f), 32.0f);
    EXPECT_EQ(atlas.SteadyFaceCount(), 1);
    // Moving again, it goes back to the ladder.
    AtlasFrame(atlas, {{43.2f, "42"}});
    EXPECT_EQ(BakedSize(atlas, 43.2f), 45.0f);

    // Faces borrow the font file: a copy per face took 5 MB each with a CJK font.
    if (!UiFont::Default()->IsBuiltin())
        for (const ImFontConfig& config : atlas.Atlas().ConfigData) {
            EXPECT_EQ(config.FontData, UiFont::Default()->Data().data());
            EXPECT_FALSE(config.FontDataOwnedByAtlas);
        }
}

TEST(UiFontAtlas, SweepsAndHeldSizesStayWithinTheFaceBudget) {
    UiFontAtlas atlas;
    // Every size from 6 to 160 in quarter pixels, up and down.
    auto sweep = [&] {
        for (int q = 24; q <= 640; ++q) AtlasFrame(atlas, {{q * 0.25f, kMixed}});
        for (int q = 640; q >= 24; --q) AtlasFrame(atlas, {{q * 0.25f, kMixed}});
    };
    sweep();
    const int faces = atlas.FaceCount();
    const int builds = atlas.BuildCount();
    EXPECT_LE(faces, static_cast<int>(UiFontAtlas::kLadder.size()));
    sweep();
    EXPECT_EQ(atlas.BuildCount(), builds) << "a second sweep finds every face baked";
    EXPECT_EQ(atlas.FaceCount(), faces);

    // Forty sizes each held long enough to become steady, beside one that is held throughout.
    for (int size = 20; size < 100; size += 2)
        for (int i = 0; i < UiFontAtlas::kSteadyFrames + 2; ++i)
            AtlasFrame(atlas, {{static_cast<float>(size) + 0.3f, "7"}, {57.0f, "HUD"}});
    EXPECT_EQ(atlas.SteadyFaceCount(), UiFontAtlas::kMaxSteadyFaces);
    EXPECT_LE(atlas.FaceCount(), kMaxFaces);
    EXPECT_EQ(BakedSize(atlas, 57.0f), 57.0f) << "the size in use all along is never the one evicted";
    EXPECT_EQ(BakedSize(atlas, 98.3f), 98.0f) << "the latest steady size has its face";
}

// A device limit too small for what is shown: the atlas forgets, then stops baking large sizes, then refuses
// characters, each logged once, and the texture never passes the limit.
TEST(UiFontAtlas, TooManyGlyphsForTheLimitFallBackInSteps) {
    if (UiFont::Default()->IsBuiltin()) GTEST_SKIP() << "needs a CJK font (fonts-wqy-microhei)";
    std::string cjk;
    for (char32_t c = 0x4E00; c < 0x4E00 + 700; ++c) {
        // UTF-8 of a three-byte character.
        cjk += static_cast<char>(0xE0 | (c >> 12));
        cjk += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        cjk += static_cast<char>(0x80 | (c & 0x3F));
    }
    const struct {
        int limit;
        float px;
        size_t chars;
        const char* logged;
        LogLevel level;
    } cases[] = {
        {512, 150.0f, 30, "text above", LogLevel::Warning},
        {128, 40.0f, 600, "do not fit a 128x128 atlas even at", LogLevel::Error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        LogCapture log;
        UiFontAtlas atlas;
        atlas.SetDeviceLimit(c.limit);
        const std::string text = "12 " + cjk.substr(0, c.chars * 3);
        // Glyphs shown for a moment and no longer: forgotten first.
        AtlasFrame(atlas, {{20.0f, cjk.substr(650 * 3, 30)}});
        for (int i = 0; i < 3; ++i) AtlasFrame(atlas, {{20.0f, "Score 12"}});
        for (int i = 0; i < 5; ++i) AtlasFrame(atlas, {{c.px, text}, {20.0f, "Score 12"}});
        EXPECT_LE(atlas.Texture()->Width(), c.limit);
        EXPECT_LE(atlas.Texture()->Height(), c.limit);
        EXPECT_EQ(log.Count(c.logged), 1) << "logged once";
        EXPECT_FALSE(log.Contains("no font atlas can be built"));
        EXPECT_TRUE(log.Contains(LogLevel::Info, "it keeps only what is shown now"));
        const ImFont* font = atlas.Find(UiFont::Default().get(), c.px);
        ASSERT_NE(font, nullptr);
        EXPECT_NE(font->FindGlyphNoFallback('1'), nullptr) << "Latin text is still there";
        EXPECT_NE(font->FindGlyph(0x4E00), nullptr) << "a character without a glyph has the fallback mark";
    }
}

// The fault seen in play: text that animates its size baked a face per pixel size until the atlas passed
// GL_MAX_TEXTURE_SIZE; the upload failed (error 1281) and every label drew from a stale texture.
TEST_F(UiFontAtlasWindow, TextAnimatedThroughEverySizeKeepsTheAtlasBoundedAndGlHappy) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    LogCapture log;
    std::string why;
    Graphics* graphics = testing_support::InstallOffscreenGraphics(*world, 540, 960, why, true);
    if (!graphics) GTEST_SKIP() << why;
    const int deviceLimit = graphics->Backend().MaxTextureSize();
    ASSERT_GT(deviceLimit, 0);

    GameObject::Create("Camera")->AddComponent<Camera>()->SetBackgroundColor({0.1f, 0.1f, 0.2f, 1.0f});
    GameObject* canvasObject = GameObject::Create("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetScaleMode(CanvasScaleMode::ConstantPixelSize);  // a layout unit is a pixel
    Text* held = Label(canvasObject, "最高分: 2048", {0, 380}, 42.0f, {1.0f, 0.84f, 0.3f, 1.0f});
    Text* moving = Label(canvasObject, kMixed, {0, 0}, 6.0f, {1, 1, 1, 1});
    moving->SetOutline({0, 0, 0, 1}, 2);
    Text* stepping = Label(canvasObject, "+10 COMBO", {0, -360}, 6.0f, {0.5f, 1, 0.5f, 1});

    auto heldPixels = [&] {
        const UiRect r = held->GetGameObject().GetComponent<RectTransform>()->ScreenRect();
        std::vector<glm::u8vec4> pixels;
        EXPECT_TRUE(graphics->ReadPixels(nullptr, {static_cast<int>(r.min.x), static_cast<int>(r.min.y),
                                                   static_cast<int>(r.Width()), static_cast<int>(r.Height())},
                                         pixels));
        return pixels;
    };
    Frames(UiFontAtlas::kSteadyFrames + 2);
    ASSERT_NE(UiRenderer::Current(), nullptr);
    const UiFontAtlas& atlas = UiRenderer::Current()->Fonts();
    const std::vector<glm::u8vec4> before = heldPixels();
    const auto gold = std::count_if(before.begin(), before.end(),
                                    [](glm::u8vec4 p) { return p.r > 200 && p.g > 160 && p.b < 120; });
    ASSERT_GT(gold, 200) << "the held label is drawn";

    // Two sweeps up and down through every size from 6 to 160 px in quarter pixels, while the other label
    // holds each size in turn long enough to be baked exactly.
    int frame = 0, maxFaces = 0, maxSide = 0;
    for (int pass = 0; pass < 4; ++pass)
        for (int q = 24; q <= 640; ++q, ++frame) {
            const float px = (pass % 2 == 0 ? q : 664 - q) * 0.25f;
            moving->SetFontSize(px);
            stepping->SetFontSize(6.0f + static_cast<float>((frame / (UiFontAtlas::kSteadyFrames + 4)) * 7 % 155));
            world->Frame();
            maxFaces = std::max(maxFaces, atlas.FaceCount());
            maxSide = std::max({maxSide, atlas.Texture()->Width(), atlas.Texture()->Height()});
        }
    EXPECT_LE(maxFaces, kMaxFaces);
    EXPECT_LE(maxSide, atlas.SideLimit());
    EXPECT_LE(atlas.SideLimit(), deviceLimit);
    EXPECT_EQ(log.Count("OpenGL reported error"), 0);
    EXPECT_EQ(log.CountAtLevel(LogLevel::Error), 0);
    EXPECT_EQ(log.CountAtLevel(LogLevel::Warning), 0);

    // The held label still draws from its own glyphs: the same pixels as before the sweeps.
    const std::vector<glm::u8vec4> after = heldPixels();
    ASSERT_EQ(after.size(), before.size());
    long same = 0;
    for (size_t i = 0; i < after.size(); ++i) same += after[i] == before[i] ? 1 : 0;
    EXPECT_GE(same, static_cast<long>(after.size()) * 99 / 100);
    EXPECT_EQ(BakedSize(atlas, 42.0f), 42.0f);
    EXPECT_TRUE(graphics->SaveScreenshot("/tmp/ui-font-atlas.png"));
}
