#include "engine/ui/UiFont.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/io/Assets.h"
#include "engine/render/FontLookup.h"

namespace engine {

std::shared_ptr<UiFont> UiFont::Load(const std::string& path, int faceIndex) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogWarning("ui font: cannot read " + path);
        return nullptr;
    }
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

// Fonts shipped with the game in assets/fonts, in name order.
std::vector<std::string> AssetFontPaths() {
    std::vector<std::string> shipped;
    std::error_code ec;
    const std::filesystem::path assets = Assets::Path("fonts");
    if (!std::filesystem::is_directory(assets, ec)) return shipped;
    for (const auto& entry : std::filesystem::directory_iterator(assets, ec)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".ttf" || ext == ".ttc" || ext == ".otf") shipped.push_back(entry.path().string());
    }
    std::sort(shipped.begin(), shipped.end());
    return shipped;
}

// The interface shows Chinese texts: only a face that covers Simplified Chinese will do.
FontQuery ChineseQuery(std::string pattern, bool exactFamily) {
    FontQuery query;
    query.pattern = std::move(pattern);
    query.lang = "zh-cn";
    query.exactFamily = exactFamily;
    return query;
}

}  // namespace

const std::shared_ptr<UiFont>& UiFont::Default() {
    static const std::shared_ptr<UiFont> font = [] {
        // WenQuanYi Micro Hei, the font the interface was laid out with, wins over fonts shipped in assets/fonts;
        // those win over whatever other CJK-capable sans fontconfig finds.
        const FontQuery preferred = ChineseQuery("WenQuanYi Micro Hei", true);
        const FontQuery anyChinese = ChineseQuery("sans-serif:lang=zh-cn", false);
        std::vector<FontFace> candidates = FindSystemFonts(preferred, 1);
        for (std::string& path : AssetFontPaths()) candidates.push_back({std::move(path), 0, "", ""});
        for (FontFace& face : FindSystemFonts(anyChinese)) candidates.push_back(std::move(face));
        for (const FontFace& face : candidates)
            if (auto f = UiFont::Load(face.path, face.faceIndex)) {
                Debug::Log("ui font: " + face.Describe());
                return f;
            }
        Debug::LogWarning("ui font: no CJK-capable font found (fontconfig has no face for \"" + anyChinese.pattern +
                          "\" that covers zh-cn, and " + Assets::Path("fonts") +
                          " has none); using the built-in Latin font. Install fonts-wqy-microhei "
                          "(scripts/install-deps)");
        return std::shared_ptr<UiFont>(new UiFont());
    }();
    return font;
}

}  // namespace engine
