/*
 * Runs the system font search against the fonts installed on the machine, then opens the faces it
 * returns and asks them for glyphs. A query combines a pattern, a language and the characters a
 * face must have, so a face that is listed but cannot be loaded or lacks a glyph fails here.
 * Further tests cover queries that must find nothing, and the fonts that Font::Default and
 * UiFont::ForLanguage settle on. DejaVu Sans and WenQuanYi Micro Hei have to be installed, as
 * their names are compared literally.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/FontLookup.h"
#include "engine/ui/UiFont.h"

using namespace engine;

namespace {

// Without exactFamily another family may stand in for a missing one; with it the result is empty
// instead.
FontQuery Query(std::string pattern, std::string lang, std::u32string chars, bool exactFamily = false) {
    FontQuery q;
    q.pattern = std::move(pattern);
    q.lang = std::move(lang);
    q.chars = std::move(chars);
    q.exactFamily = exactFamily;
    return q;
}

// The packages of scripts/install-deps give a bold sans and a Simplified Chinese font; every face the lookup
// offers must load in stb_truetype and draw what was asked for, even when the family asked for is not there.
TEST(FontLookup, OffersLoadableFacesWithTheCharactersAskedFor) {
    struct Case {
        const char* name;
        FontQuery query;
        // Kept apart from query.chars: the Chinese cases search by language alone, and this checks
        // that the face found still has these characters.
        std::u32string mustDraw;
    };
    const Case cases[] = {
        {"numbers", Query("DejaVu Sans:bold", "", U"0123456789"), U"0123456789"},
        {"chinese", Query("sans-serif:lang=zh-cn", "zh-cn", U""), U"最高分中文"},
        {"unknown family", Query("No Such Family Tierfall:bold", "", U"0123456789"), U"0123456789"},
        {"unknown family, chinese", Query("No Such Family Tierfall", "zh-cn", U""), U"最高分"},
    };
    for (const Case& c : cases) {
        const std::vector<FontFace> faces = FindSystemFonts(c.query, 3);
        ASSERT_FALSE(faces.empty()) << c.name;
        EXPECT_LE(faces.size(), 3u) << c.name;
        for (const FontFace& face : faces) {
            EXPECT_TRUE(std::filesystem::is_regular_file(face.path)) << c.name << ": " << face.Describe();
            // One font file can hold several faces, so the path needs the index beside it.
            const auto font = Font::Load(face.path, face.faceIndex);
            ASSERT_NE(font, nullptr) << c.name << ": " << face.Describe();
            for (char32_t ch : c.mustDraw) EXPECT_TRUE(font->HasGlyph(ch)) << c.name << ": " << face.Describe();
        }
    }
}

TEST(FontLookup, TheFamilyAskedForComesFirstAndCanBeRequiredExactly) {
    // A limit of 1 leaves only the first choice, so its family and style show what the search
    // ranks highest.
    const auto bold = FindSystemFonts(Query("DejaVu Sans:bold", "", U""), 1);
    ASSERT_EQ(bold.size(), 1u);
    EXPECT_EQ(bold[0].family, "DejaVu Sans");
    EXPECT_EQ(bold[0].style, "Bold");

    const auto wqy = FindSystemFonts(Query("WenQuanYi Micro Hei", "zh-cn", U"", true));
    ASSERT_FALSE(wqy.empty());
    for (const FontFace& face : wqy) EXPECT_EQ(face.family, "WenQuanYi Micro Hei") << face.Describe();

    EXPECT_TRUE(FindSystemFonts(Query("No Such Family Tierfall", "", U"", true)).empty());
}

TEST(FontLookup, NothingFitsGivesNoFaceAndBadPatternsSayWhy) {
    // No font has a glyph in the last private-use plane, nor covers a language that does not exist.
    EXPECT_TRUE(FindSystemFonts(Query("sans-serif", "", U"\U0010FFFD")).empty());
    EXPECT_TRUE(FindSystemFonts(Query("sans-serif", "xx-nolang", U"")).empty());
    // The limit is honoured even at 0: no face comes back, however well the pattern fits.
    EXPECT_TRUE(FindSystemFonts(Query("sans-serif", "", U""), 0).empty());

    LogCapture log;
    EXPECT_TRUE(FindSystemFonts(Query("sans-serif:weight=heavyish", "", U"")).empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"sans-serif:weight=heavyish\" is not a fontconfig pattern"));
}

TEST(FontLookup, TheNumberFontAndEachLanguagesInterfaceFontComeFromTheSystem) {
    EXPECT_FALSE(Font::Default()->IsBuiltin());
    for (char32_t ch : std::u32string(U"0123456789")) EXPECT_TRUE(Font::Default()->HasGlyph(ch));
    const struct {
        const char* lang;
        const char* family;
        std::u32string mustDraw;
    } cases[] = {{"zh-cn", "WenQuanYi Micro Hei", U"最高分 Best"}, {"en", "DejaVu Sans", U"Best score: 2,048"}};
    for (const auto& c : cases) {
        const std::shared_ptr<UiFont> found = UiFont::ForLanguage(c.lang, c.family);
        ASSERT_NE(found, nullptr) << c.lang;
        EXPECT_FALSE(found->IsBuiltin());
        const auto ui = Font::Load(found->Path(), found->FaceIndex());
        ASSERT_NE(ui, nullptr) << found->Path();
        for (char32_t ch : c.mustDraw) {
            if (ch == U' ') continue;
            // The cast prints the code point as a number: a missing 最 (U+6700) is reported as
            // 26368.
            EXPECT_TRUE(ui->HasGlyph(ch)) << c.lang << ": " << static_cast<unsigned>(ch);
        }
    }
}

}  // namespace
