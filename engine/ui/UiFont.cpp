#include "engine/ui/UiFont.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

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

std::vector<std::string> UiFont::SearchPaths() {
    std::vector<std::string> paths = {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
    std::error_code ec;
    const std::filesystem::path assets = std::filesystem::path(TIERFALL_ASSETS_DIR) / "fonts";
    if (std::filesystem::is_directory(assets, ec)) {
        std::vector<std::string> shipped;
        for (const auto& entry : std::filesystem::directory_iterator(assets, ec)) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".ttf" || ext == ".ttc" || ext == ".otf") shipped.push_back(entry.path().string());
        }
        std::sort(shipped.begin(), shipped.end());
        paths.insert(paths.end(), shipped.begin(), shipped.end());
    }
    static const char* const kSystemFallbacks[] = {
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    };
    for (const char* path : kSystemFallbacks) paths.emplace_back(path);
    return paths;
}

const std::shared_ptr<UiFont>& UiFont::Default() {
    static const std::shared_ptr<UiFont> font = [] {
        const std::vector<std::string> paths = SearchPaths();
        for (const std::string& path : paths) {
            std::error_code ec;
            if (!std::filesystem::exists(path, ec)) continue;
            if (auto f = UiFont::Load(path, 0)) {
                Debug::Log("ui font: " + path);
                return f;
            }
        }
        std::string looked;
        for (const std::string& p : paths) looked += (looked.empty() ? "" : ", ") + p;
        Debug::LogWarning("ui font: no CJK-capable font found (looked at " + looked +
                          "); using the built-in Latin font. Install fonts-wqy-microhei (scripts/install-deps)");
        return std::shared_ptr<UiFont>(new UiFont());
    }();
    return font;
}

}  // namespace engine
