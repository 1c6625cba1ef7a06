#include "engine/render/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <memory>

#include "engine/core/Log.h"

namespace engine {

namespace {

template <auto Destroy>
struct FcFree {
    template <typename T>
    void operator()(T* p) const { Destroy(p); }
};
using ConfigPtr = std::unique_ptr<FcConfig, FcFree<FcConfigDestroy>>;
using PatternPtr = std::unique_ptr<FcPattern, FcFree<FcPatternDestroy>>;
using FontSetPtr = std::unique_ptr<FcFontSet, FcFree<FcFontSetDestroy>>;

const FcChar8* Fc(const std::string& s) { return reinterpret_cast<const FcChar8*>(s.c_str()); }

std::string GetString(const FcPattern* p, const char* object, int n = 0) {
    FcChar8* s = nullptr;
    if (FcPatternGetString(p, object, n, &s) != FcResultMatch || !s) return {};
    return reinterpret_cast<const char*>(s);
}

bool HasFamily(const FcPattern* font, const std::string& family) {
    FcChar8* s = nullptr;
    for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &s) == FcResultMatch; ++n)
        if (FcStrCmpIgnoreCase(s, Fc(family)) == 0) return true;
    return false;
}

// stb_truetype reads TrueType and CFF outlines only. A named instance of a variable font (index above 0xffff)
// would be drawn as the font's default instance, not as the weight fontconfig matched it for.
bool Drawable(const FcPattern* font) {
    FcBool outline = FcFalse;
    int index = 0;
    const std::string format = GetString(font, FC_FONTFORMAT);
    return FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && outline &&
           (format == "TrueType" || format == "CFF") && FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch &&
           index >= 0 && index <= 0xffff;
}

bool Covers(const FcPattern* font, const FontQuery& query) {
    if (!query.lang.empty()) {
        FcLangSet* langs = nullptr;
        if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) != FcResultMatch ||
            FcLangSetHasLang(langs, Fc(query.lang)) != FcLangEqual)
            return false;
    }
    if (!query.chars.empty()) {
        FcCharSet* charset = nullptr;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) return false;
        for (char32_t c : query.chars)
            if (!FcCharSetHasChar(charset, static_cast<FcChar32>(c))) return false;
    }
    return true;
}

}  // namespace

std::string FontFace::Describe() const {
    std::string name = family;
    if (!style.empty()) name += (name.empty() ? "" : " ") + style;
    return path + " (face " + std::to_string(faceIndex) + (name.empty() ? "" : ", " + name) + ")";
}

std::vector<FontFace> FindSystemFonts(const FontQuery& query, size_t limit) {
    std::vector<FontFace> found;
    if (limit == 0) return found;
    // A configuration of our own, destroyed after the lookup, instead of fontconfig's process-wide one: nothing
    // here needs FcFini, which would pull the global state from under any other library that uses fontconfig.
    const ConfigPtr config(FcInitLoadConfigAndFonts());
    if (!config) {
        Debug::LogWarning("font lookup: fontconfig cannot load its configuration (/etc/fonts/fonts.conf)");
        return found;
    }
    const PatternPtr pattern(FcNameParse(Fc(query.pattern)));
    if (!pattern) {
        Debug::LogWarning("font lookup: \"" + query.pattern + "\" is not a fontconfig pattern");
        return found;
    }
    const std::string family = query.exactFamily ? GetString(pattern.get(), FC_FAMILY) : std::string();
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // Every installed font, nearest to the pattern first: fontconfig's own fallback order.
    const FontSetPtr sorted(FcFontSort(config.get(), pattern.get(), FcFalse, nullptr, &result));
    if (!sorted) return found;
    for (int i = 0; i < sorted->nfont && found.size() < limit; ++i) {
        const FcPattern* font = sorted->fonts[i];
        if (!Drawable(font) || !Covers(font, query)) continue;
        if (!family.empty() && !HasFamily(font, family)) continue;
        FontFace face;
        face.path = GetString(font, FC_FILE);
        std::error_code ec;
        if (face.path.empty() || !std::filesystem::is_regular_file(face.path, ec)) continue;
        FcPatternGetInteger(font, FC_INDEX, 0, &face.faceIndex);
        face.family = GetString(font, FC_FAMILY);
        face.style = GetString(font, FC_STYLE);
        found.push_back(std::move(face));
    }
    return found;
}

}  // namespace engine
