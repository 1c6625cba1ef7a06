/*
 * Checks how fonts are looked up by language and how the process-wide default follows the language
 * set. The default is shared state, so the fixture sets it before and after each case. Fonts are
 * compared as shared pointers, which makes equality mean the same object and not just the same
 * file.
 */
#include "engine/ui/UiFont.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Font.h"

using namespace engine;

namespace {

// The default as a fresh process has it, put back after each case.
class UiFontDefault : public ::testing::Test {
protected:
    void SetUp() override { UiFont::SetDefaultLanguage("zh-cn", "WenQuanYi Micro Hei"); }
    void TearDown() override { UiFont::SetDefaultLanguage("zh-cn", "WenQuanYi Micro Hei"); }
};

// The text atlas keeps its baked faces per font object: a language looked up again must give the same one.
TEST_F(UiFontDefault, ALanguagesFontIsFoundOnceAndTheDefaultFollowsTheLanguageSet) {
    const std::shared_ptr<UiFont> chinese = UiFont::ForLanguage("zh-cn", "WenQuanYi Micro Hei");
    const std::shared_ptr<UiFont> english = UiFont::ForLanguage("en", "DejaVu Sans");
    ASSERT_NE(chinese, nullptr);
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(UiFont::ForLanguage("en", "DejaVu Sans"), english);
    EXPECT_NE(english->Path(), chinese->Path());
    // Opens the file that was found and looks at its glyphs, since a differing path alone would
    // not show which characters the face covers.
    const auto latin = Font::Load(english->Path(), english->FaceIndex());
    ASSERT_NE(latin, nullptr);
    EXPECT_TRUE(latin->HasGlyph(U'W'));
    EXPECT_FALSE(latin->HasGlyph(U'最')) << "English has a Latin face of its own, not the CJK one";

    EXPECT_EQ(UiFont::Default(), chinese) << "until the game says otherwise";
    UiFont::SetDefaultLanguage("en", "DejaVu Sans");
    EXPECT_EQ(UiFont::Default(), english);
    UiFont::SetDefaultLanguage("zh-cn", "WenQuanYi Micro Hei");
    EXPECT_EQ(UiFont::Default(), chinese);
}

TEST_F(UiFontDefault, ALanguageWithNoFontFallsBackToTheCjkFace) {
    LogCapture log;
    EXPECT_EQ(UiFont::ForLanguage("xx-nolang"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no font found for xx-nolang"));
    // Sets a language whose lookup has just failed. Default() must still give a font, and the
    // failure must be remembered: the warning count below stays at 1 although the language was
    // asked for twice.
    UiFont::SetDefaultLanguage("xx-nolang");
    const std::shared_ptr<UiFont>& fallback = UiFont::Default();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback, UiFont::ForLanguage("zh-cn", "WenQuanYi Micro Hei"));
    EXPECT_EQ(log.Count("no font found for xx-nolang"), 1) << "looked up once";
}

}  // namespace
