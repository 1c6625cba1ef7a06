#include "game/board/render/PieceNumbers.h"

#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "game/board/render/NumberTextureGenerator.h"

namespace Tierfall {

void PieceNumbers::Init(const PieceValue& pieceValue) {
    _number.text = pieceValue.PieceValueString();
    // The colours are applied when the text is drawn: fill from _color, outline from _outlineColor.
}

glm::vec2 PieceNumbers::TextBounds() const {
    const std::shared_ptr<engine::Font>& font = _number.font ? _number.font : engine::Font::Default();
    // The inked box, as a text mesh's bounds would be: digits have no descender, so the font's line box
    // would frame them too loosely.
    engine::TextStyle style;
    style.pixelHeight = _number.pixelHeight;
    style.outlineWidth = _number.outlineWidth;
    style.padding = 0;
    const glm::ivec4 ink = InkBox(*font->RenderText(_number.text, style));
    if (ink.z < ink.x) return {0.0f, 0.0f};
    return {static_cast<float>(ink.z - ink.x + 1), static_cast<float>(ink.w - ink.y + 1)};
}

}  // namespace Tierfall
