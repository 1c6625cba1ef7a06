// The text object that prints a ball's number; drawn once per tier into a texture, then switched off.
#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "game/base/PieceValue.h"

namespace engine {
class Font;
}

namespace Tierfall {

// The text itself: what a 3D text mesh would hold. Sizes are in pixels of the font at `pixelHeight`.
struct NumberText {
    std::string text;
    std::shared_ptr<engine::Font> font;  // null: engine::Font::Default()
    float pixelHeight = 128.0f;
    float outlineWidth = 10.0f;  // in pixels at pixelHeight
};

class PieceNumbers : public engine::Component {
public:
    /// Text = the value's printed form; applies the number and outline colours.
    void Init(const PieceValue& pieceValue);

    const std::string& GetText() const { return _number.text; }
    void SetText(std::string text) { _number.text = std::move(text); }
    /// The box (width, height) of what the text inks now, outline included (drawn once to measure it).
    glm::vec2 TextBounds() const;
    const NumberText& Number() const { return _number; }
    NumberText& Number() { return _number; }

    const glm::vec4& GetColor() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    const glm::vec4& GetOutlineColor() const { return _outlineColor; }
    void SetOutlineColor(const glm::vec4& color) { _outlineColor = color; }

    NumberText _number;
    glm::vec4 _color{1.0f};
    glm::vec4 _outlineColor{1.0f};
};

}  // namespace Tierfall
