/*
 * Renders short texts to textures and checks their size and pixels rather than comparing them with
 * stored pictures. The numbers test runs on both the default and the built-in font; the others use
 * the default one. Sizes are tied to TextStyle: padding and outline add to both sides of the
 * measured text.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Scaled to 0..1; a texture without a visible pixel gives 0.
float MaxAlpha(const Texture2D& t) {
    float a = 0.0f;
    for (const auto& p : t.Pixels32()) a = std::max(a, p.a / 255.0f);
    return a;
}

TEST(Font, NumbersRenderWiderForMoreDigitsAndWithTheirColour) {
    for (const auto& font : {Font::Default(), Font::Builtin()}) {
        TextStyle style;
        style.pixelHeight = 64.0f;
        style.color = {1, 1, 1, 1};
        const auto two = font->RenderText("2", style);
        const auto big = font->RenderText("2048", style);
        // Both widths include the padding twice. With digits of width a and padding p this
        // compares 4a + 2p with 2a + 4p, which holds while a is larger than p.
        EXPECT_GT(big->Width(), 2 * two->Width()) << font->Path();
        EXPECT_EQ(big->Height(), two->Height()) << font->Path();
        EXPECT_GE(two->Height(), 64) << font->Path();
        EXPECT_FLOAT_EQ(MaxAlpha(*big), 1.0f) << font->Path();
        // Corners are padding: clear.
        EXPECT_EQ(big->GetPixel32(0, 0).a, 0) << font->Path();
        EXPECT_EQ(font->MeasureText("2048", 64.0f).x + 2 * style.padding, big->Width()) << font->Path();
    }
}

TEST(Font, OutlineSurroundsTheTextInItsColour) {
    TextStyle style;
    style.pixelHeight = 48.0f;
    style.color = {1, 1, 1, 1};
    style.outlineColor = {0, 0, 0, 1};
    style.outlineWidth = 4.0f;
    const auto plain = Font::Default()->RenderText("8", TextStyle{48.0f});
    const auto outlined = Font::Default()->RenderText("8", style);
    // The 4 pixel outline is added left and right: 2 * 4 = 8.
    EXPECT_EQ(outlined->Width(), plain->Width() + 8);
    int white = 0, black = 0;
    for (const auto& p : outlined->Pixels32()) {
        // Leaves out clear and partly covered pixels, which could otherwise count as black outline
        // without belonging to it.
        if (p.a < 250) continue;
        if (p.r > 240) ++white;
        if (p.r < 15) ++black;
    }
    EXPECT_GT(white, 50);
    EXPECT_GT(black, 50);
}

TEST(Font, OddInputGivesASafeResult) {
    const auto font = Font::Default();
    const auto empty = font->RenderText("", TextStyle{});
    EXPECT_GE(empty->Width(), 1);
    EXPECT_FLOAT_EQ(MaxAlpha(*empty), 0.0f);
    TextStyle huge;
    huge.pixelHeight = 1e9f;  // clamped
    huge.outlineWidth = std::numeric_limits<float>::quiet_NaN();
    EXPECT_LE(font->RenderText("1", huge)->Height(), 1024 + 2 * huge.padding + 64);
    // Broken UTF-8 becomes replacement characters instead of failing.
    EXPECT_GT(font->RenderText("\xff\xfe" "4", TextStyle{})->Width(), 1);
    LogCapture log;
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot open the font /nonexistent/font.ttf"));
}

}  // namespace
