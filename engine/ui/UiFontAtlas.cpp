#include "engine/ui/UiFontAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {
constexpr int kMaxBakedSize = 160;  // larger text scales the largest bake
}

UiFontAtlas::UiFontAtlas() : _texture(std::make_shared<Texture2D>(1, 1)), _glyphs(0x10000, false) {
    _texture->SetName("UiFontAtlas");
    // Printable ASCII, the replacement mark and the common full-width punctuation are always there.
    for (char32_t c = 0x20; c < 0x7F; ++c) _glyphs[c] = true;
    for (char32_t c : std::u32string(U"\uFFFD\u00B7\u2026\u3001\u3002\uFF01\uFF0C\uFF1A\uFF1F\uFF08\uFF09"))
        _glyphs[c] = true;
}

UiFontAtlas::~UiFontAtlas() = default;

int UiFontAtlas::SizeBucket(float pixelSize) {
    const int s = static_cast<int>(std::lround(pixelSize));
    return std::clamp(s, 6, kMaxBakedSize);
}

void UiFontAtlas::Require(const std::shared_ptr<UiFont>& font, float pixelSize, std::string_view utf8) {
    if (!font) return;
    const int size = SizeBucket(pixelSize);
    bool known = false;
    for (const Face& f : _faces) known = known || (f.font.get() == font.get() && f.size == size);
    if (!known) {
        _faces.push_back({font, size, nullptr});
        _dirty = true;
    }
    for (char32_t c : utf8::Decode(utf8)) {
        if (c < 0x20 || c >= 0x10000) continue;  // ImGui's characters are 16-bit here
        if (!_glyphs[c]) {
            _glyphs[c] = true;
            _dirty = true;
        }
    }
}

bool UiFontAtlas::BuildIfNeeded() {
    if (!_dirty) return false;
    _dirty = false;
    _atlas.Clear();
    ImFontGlyphRangesBuilder builder;
    for (size_t c = 0x20; c < _glyphs.size(); ++c)
        if (_glyphs[c]) builder.AddChar(static_cast<ImWchar>(c));
    _ranges.clear();
    builder.BuildRanges(&_ranges);
    _atlas.TexDesiredWidth = 2048;
    for (Face& f : _faces) {
        ImFontConfig config;
        config.FontDataOwnedByAtlas = false;
        config.FontNo = f.font->FaceIndex();
        config.OversampleH = 2;
        config.OversampleV = 1;
        config.SizePixels = static_cast<float>(f.size);
        if (f.font->IsBuiltin()) {
            f.imFont = _atlas.AddFontDefault(&config);
        } else {
            auto* data = const_cast<unsigned char*>(f.font->Data().data());
            f.imFont = _atlas.AddFontFromMemoryTTF(data, static_cast<int>(f.font->Data().size()),
                                                   static_cast<float>(f.size), &config, _ranges.Data);
        }
    }
    if (_faces.empty()) {
        ImFontConfig config;
        config.SizePixels = 13.0f;
        _atlas.AddFontDefault(&config);
    }
    if (!_atlas.Build()) {
        // A font file that stb_truetype cannot read: fall back to the built-in face for every request.
        Debug::LogError("ui font: the font atlas cannot be built; text falls back to the built-in font");
        _atlas.Clear();
        for (Face& f : _faces) {
            ImFontConfig config;
            config.SizePixels = static_cast<float>(f.size);
            f.imFont = _atlas.AddFontDefault(&config);
        }
        if (!_atlas.Build()) return false;
    }
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    _atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
    // ImGui's uv (0,0) is the first row it wrote; uploading rows in the same order keeps its uvs valid.
    _texture->Resize(w, h);
    std::memcpy(_texture->MutablePixels32().data(), pixels, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    _texture->Apply();
    return true;
}

ImFont* UiFontAtlas::Find(const UiFont* font, float pixelSize) const {
    const int size = SizeBucket(pixelSize);
    ImFont* best = nullptr;
    int bestDistance = 1 << 30;
    for (const Face& f : _faces) {
        if (!f.imFont || f.font.get() != font) continue;
        const int d = std::abs(f.size - size);
        if (d < bestDistance) best = f.imFont, bestDistance = d;
    }
    if (!best && !_atlas.Fonts.empty()) best = _atlas.Fonts[0];
    return best;
}

}  // namespace engine
