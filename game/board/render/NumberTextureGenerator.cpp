/*
 * Turns a ball's number into a square texture, either drawn with a font or left blank. The font
 * version scales the text to the requested view, renders it to a label, finds the label's ink and
 * copies its pixels so that the ink is centred. The text measurement behind objectSize uses the
 * same InkBox, so measuring and drawing agree on what counts as ink.
 */
#include "game/board/render/NumberTextureGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "game/board/render/PieceNumbers.h"

namespace Tierfall {

// Starts inside out, so the first inked pixel sets all four sides and an empty picture keeps x1
// below x0, which callers test for. Even the faintest alpha counts as ink.
glm::ivec4 InkBox(const engine::Texture2D& texture) {
    glm::ivec4 box(texture.Width(), texture.Height(), -1, -1);
    for (int y = 0; y < texture.Height(); ++y)
        for (int x = 0; x < texture.Width(); ++x)
            if (texture.GetPixel32(x, y).a > 0)
                box = {std::min(box.x, x), std::min(box.y, y), std::max(box.z, x), std::max(box.w, y)};
    return box;
}

std::shared_ptr<engine::Texture2D> FontNumberTextureGenerator::GenerateTextureFrom(const PieceNumbers& numbers,
                                                                                   float objectSize,
                                                                                   float textureMargin) {
    auto texture = std::make_shared<engine::Texture2D>(_textureSize, _textureSize, true);
    texture->SetName("Number " + numbers.GetText());
    const NumberText& number = numbers.Number();
    // Written as a negation so that NaN is caught too; a zero size without margin would divide by
    // zero below.
    if (!(objectSize > 0.0f) || number.text.empty()) {
        texture->Apply();
        return texture;
    }
    // The view spans objectSize plus the margin on both sides; the font is scaled so that the text keeps its
    // share of that view at this texture's size.
    const float view = objectSize * (1.0f + 2.0f * std::max(textureMargin, 0.0f));
    // With a 256 texture, objectSize 100 and margin 0.14, the view is 128 and the scale 2, so a
    // pixelHeight of 128 is drawn at 256.
    const float scale = static_cast<float>(_textureSize) / view;
    engine::TextStyle style;
    style.pixelHeight = number.pixelHeight * scale;
    style.outlineWidth = number.outlineWidth * scale;
    style.color = numbers.GetColor();
    style.outlineColor = numbers.GetOutlineColor();
    style.padding = 0;
    const std::shared_ptr<engine::Font>& font = number.font ? number.font : engine::Font::Default();
    const std::shared_ptr<engine::Texture2D> label = font->RenderText(number.text, style);

    // The inked box goes to the centre (a digit sits above the font's descender line, so the font's own box
    // would put it off-centre).
    const glm::ivec4 ink = InkBox(*label);
    if (ink.z < ink.x) {
        texture->Apply();
        return texture;
    }
    // Ink in columns 10 to 109 of a 256 texture gives (256 - 100) / 2 - 10 = 68, leaving 78 free
    // columns on either side.
    const int x0 = (_textureSize - (ink.z - ink.x + 1)) / 2 - ink.x;
    const int y0 = (_textureSize - (ink.w - ink.y + 1)) / 2 - ink.y;
    for (int y = 0; y < label->Height(); ++y) {
        const int ty = y0 + y;
        // The label can be larger than the texture; what falls outside is cropped.
        if (ty < 0 || ty >= _textureSize) continue;
        for (int x = 0; x < label->Width(); ++x) {
            const int tx = x0 + x;
            if (tx < 0 || tx >= _textureSize) continue;
            texture->SetPixel32(tx, ty, label->GetPixel32(x, y));
        }
    }
    texture->Apply();
    return texture;
}

std::shared_ptr<engine::Texture2D> BlankNumberTextureGenerator::GenerateTextureFrom(const PieceNumbers& numbers,
                                                                                    float, float) {
    auto texture = std::make_shared<engine::Texture2D>(_textureSize, _textureSize, true);
    texture->SetName("Number " + numbers.GetText());
    texture->Apply();
    return texture;
}

}  // namespace Tierfall
