// Finds installed font files through fontconfig; the number font and the interface font both look here.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// What a use of text needs from a system font.
struct FontQuery {
    std::string pattern;       // a fontconfig pattern: "DejaVu Sans:bold", "sans-serif:lang=zh-cn"
    std::string lang;          // a language the face must cover ("zh-cn"); empty checks none
    std::u32string chars;      // characters the face must have
    bool exactFamily = false;  // only faces of the pattern's family, not the look-alikes fontconfig offers for it
};

// One face of an installed font file.
struct FontFace {
    std::string path;
    int faceIndex = 0;  // the face within a .ttc collection
    std::string family;
    std::string style;

    // "path (face N, Family Style)" for the log.
    std::string Describe() const;
};

// The installed faces that fit the query, best first in fontconfig's order, at most `limit`. Only scalable
// TrueType or CFF faces that stb_truetype can draw and whose file exists. Empty (logged) when fontconfig cannot
// load its configuration or the pattern does not parse; empty (not logged) when nothing fits.
std::vector<FontFace> FindSystemFonts(const FontQuery& query, size_t limit = 4);

}  // namespace engine
