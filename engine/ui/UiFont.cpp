/*
 * Finds a font file for a language and family, loads it whole into memory and keeps one shared
 * default for the interface. Default asks ForLanguage, which answers from a cache or runs
 * FindFont, and that tries candidates in order until Load accepts one. SetDefaultLanguage only
 * marks the default as stale, so the search waits for the next Default call. When no file is
 * found, Default hands out a font object without file data, so its result is not null.
 */
#include "engine/ui/UiFont.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/io/Assets.h"
#include "engine/render/FontLookup.h"

namespace engine {

// Returns null, with a warning logged, when the file cannot be opened or does not start like a
// font. Only the size and the first four bytes decide that; the face index is not checked against
// the file.
std::shared_ptr<UiFont> UiFont::Load(const std::string& path, int faceIndex) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogWarning("ui font: cannot read " + path);
        return nullptr;
    }
    // The extra parentheses keep this from being read as a function declaration.
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The smallest sfnt header is 12 bytes; "ttcf" marks a collection, the others a single face.
    const bool header = data.size() >= 12 &&
                        (std::string(data.begin(), data.begin() + 4) == "ttcf" ||
                         (data[0] == 0 && data[1] == 1 && data[2] == 0 && data[3] == 0) ||
                         std::string(data.begin(), data.begin() + 4) == "OTTO" ||
                         std::string(data.begin(), data.begin() + 4) == "true");
    if (!header) {
        Debug::LogWarning("ui font: " + path + " is not a TrueType or OpenType font");
        return nullptr;
    }
    auto font = std::shared_ptr<UiFont>(new UiFont());
    font->_path = path;
    font->_faceIndex = faceIndex < 0 ? 0 : faceIndex;
    font->_data = std::move(data);
    return font;
}

namespace {

// The interface was laid out with WenQuanYi Micro Hei; it covers Chinese and Latin alike.
constexpr const char* FIRST_LANGUAGE = "zh-cn";
constexpr const char* FIRST_FAMILY = "WenQuanYi Micro Hei";

// Fonts shipped with the game in assets/fonts, in name order.
std::vector<std::string> AssetFontPaths() {
    std::vector<std::string> shipped;
    std::error_code ec;
    const std::filesystem::path assets = Assets::Path("fonts");
    // With the error code, a missing folder gives an empty list instead of an exception.
    if (!std::filesystem::is_directory(assets, ec)) return shipped;
    for (const auto& entry : std::filesystem::directory_iterator(assets, ec)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".ttf" || ext == ".ttc" || ext == ".otf") shipped.push_back(entry.path().string());
    }
    // Directory order is unspecified; sorting lets the same shipped font win on each run.
    std::sort(shipped.begin(), shipped.end());
    return shipped;
}

FontQuery LanguageQuery(std::string pattern, const std::string& lang, bool exactFamily) {
    FontQuery query;
    query.pattern = std::move(pattern);
    query.lang = lang;
    query.exactFamily = exactFamily;
    return query;
}

std::shared_ptr<UiFont> FindFont(const std::string& lang, const std::string& family) {
    // The family wins over fonts shipped in assets/fonts; those win over whatever else fontconfig finds.
    const FontQuery anyFace = LanguageQuery("sans-serif:lang=" + lang, lang, false);
    std::vector<FontFace> candidates;
    if (!family.empty()) candidates = FindSystemFonts(LanguageQuery(family, lang, true), 1);
    for (std::string& path : AssetFontPaths()) candidates.push_back({std::move(path), 0, "", ""});
    for (FontFace& face : FindSystemFonts(anyFace)) candidates.push_back(std::move(face));
    // A face whose file fails to load gives way to the next candidate.
    for (const FontFace& face : candidates)
        if (auto font = UiFont::Load(face.path, face.faceIndex)) {
            Debug::Log("ui font for " + lang + ": " + face.Describe());
            return font;
        }
    Debug::LogWarning("ui font: no font found for " + lang + " (fontconfig has no face for \"" + anyFace.pattern +
                      "\" that covers it, and " + Assets::Path("fonts") + " has none)");
    return nullptr;
}

struct DefaultState {
    std::map<std::pair<std::string, std::string>, std::shared_ptr<UiFont>> found;  // null: looked for, none
    std::pair<std::string, std::string> wanted{FIRST_LANGUAGE, FIRST_FAMILY};
    bool resolved = false;
    std::shared_ptr<UiFont> current;
    std::shared_ptr<UiFont> builtin;
};

DefaultState& Defaults() {
    static DefaultState state;
    return state;
}

}  // namespace

std::shared_ptr<UiFont> UiFont::ForLanguage(const std::string& lang, const std::string& family) {
    DefaultState& state = Defaults();
    const auto key = std::make_pair(lang, family);
    if (auto it = state.found.find(key); it != state.found.end()) return it->second;
    std::shared_ptr<UiFont> font = FindFont(lang, family);
    // A failed search is stored as null too, so the same pair is not searched for, or warned
    // about, again.
    state.found.emplace(key, font);
    return font;
}

void UiFont::SetDefaultLanguage(const std::string& lang, const std::string& family) {
    DefaultState& state = Defaults();
    const auto wanted = std::make_pair(lang, family);
    if (state.wanted == wanted) return;
    state.wanted = wanted;
    // The current font stays in place until Default next runs. The fonts already found are kept,
    // so switching back is only a lookup.
    state.resolved = false;
}

const std::shared_ptr<UiFont>& UiFont::Default() {
    DefaultState& state = Defaults();
    if (state.resolved) return state.current;
    // Set before the search: even a failed one is not repeated until the wanted pair changes.
    state.resolved = true;
    std::shared_ptr<UiFont> font = ForLanguage(state.wanted.first, state.wanted.second);
    // When the wanted pair is already this one, the cached null comes straight back.
    if (!font) font = ForLanguage(FIRST_LANGUAGE, FIRST_FAMILY);
    if (!font) {
        Debug::LogWarning("ui font: no CJK-capable font either; using the built-in Latin font. Install "
                          "fonts-wqy-microhei (scripts/install-deps)");
        if (!state.builtin) state.builtin = std::shared_ptr<UiFont>(new UiFont());
        font = state.builtin;
    }
    // The same object while the font stays, so that the text atlas keeps its baked faces.
    if (state.current != font) state.current = std::move(font);
    // The reference is to the shared slot, so a Default call after a language change can alter
    // what it shows; copy the pointer to hold on to a font.
    return state.current;
}

}  // namespace engine
