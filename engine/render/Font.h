// A TrueType font that draws text straight into textures (ball numbers, labels), with an optional outline.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

class Texture2D;

struct TextStyle {
    float pixelHeight = 64.0f;         // from the highest ascender to the lowest descender
    glm::vec4 color{1.0f};
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;         // in pixels; 0 draws no outline
    int padding = 2;                   // clear pixels around the text
};

class Font {
public:
    // A .ttf or .ttc file (faceIndex picks the face of a collection); null with a log line when unusable.
    static std::shared_ptr<Font> Load(const std::string& path, int faceIndex = 0);
    // A bold sans font of the system found through fontconfig (DejaVu Sans Bold first); the built-in blocky
    // font when none loads.
    static const std::shared_ptr<Font>& Default();
    // The built-in font: printable ASCII only, blocky, needs no file.
    static std::shared_ptr<Font> Builtin();

    bool IsBuiltin() const { return _face == nullptr; }
    const std::string& Path() const { return _path; }
    // Whether the font has a glyph for the character (the built-in one: printable ASCII).
    bool HasGlyph(char32_t codepoint) const;

    // The size in pixels of the text's box (without padding and outline).
    glm::ivec2 MeasureText(std::string_view utf8, float pixelHeight) const;
    // The text on a transparent texture just large enough for it, outline and padding. Never null; empty text
    // gives a texture of the padding alone.
    std::shared_ptr<Texture2D> RenderText(std::string_view utf8, const TextStyle& style) const;

    struct Face;

private:
    Font() = default;
    std::shared_ptr<Face> _face;
    std::string _path = "<builtin>";
};

}  // namespace engine
