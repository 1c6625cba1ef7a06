// The glyphs the interface draws, baked by Dear ImGui's font atlas into one texture. Only the characters and
// pixel sizes that texts ask for are baked (a full CJK set would not fit a texture); a new character or size
// makes the atlas rebuild before the next paint.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <imgui.h>

namespace engine {

class Texture2D;
class UiFont;

class UiFontAtlas {
public:
    UiFontAtlas();
    ~UiFontAtlas();
    UiFontAtlas(const UiFontAtlas&) = delete;
    UiFontAtlas& operator=(const UiFontAtlas&) = delete;

    // Asks for the text's characters in the font at about this pixel size.
    void Require(const std::shared_ptr<UiFont>& font, float pixelSize, std::string_view utf8);
    // Rebuilds when something new was asked for; true when the texture changed.
    bool BuildIfNeeded();
    // The baked face nearest to the size (null before the first build).
    ImFont* Find(const UiFont* font, float pixelSize) const;

    const std::shared_ptr<Texture2D>& Texture() const { return _texture; }
    ImFontAtlas& Atlas() { return _atlas; }
    int BakedSizeCount() const { return static_cast<int>(_faces.size()); }
    static int SizeBucket(float pixelSize);

private:
    struct Face {
        std::shared_ptr<UiFont> font;
        int size = 0;
        ImFont* imFont = nullptr;
    };

    ImFontAtlas _atlas;
    std::shared_ptr<Texture2D> _texture;
    std::vector<Face> _faces;
    std::vector<bool> _glyphs;  // one flag per BMP code point
    ImVector<ImWchar> _ranges;
    bool _dirty = true;
};

}  // namespace engine
