// Caches one number texture per global tier and ball skin, shared by every ball of that tier in that skin (skins
// draw their numbers in their own colours).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include <glm/vec2.hpp>

#include "game/base/PieceValue.h"
#include "game/board/render/NumberTextureGenerator.h"
#include "game/data/NumbersPieceData.h"

namespace engine {
class Font;
class Texture2D;
}  // namespace engine

namespace Tierfall {

class PieceNumbers;

class PieceNumbersPool {
public:
    /// A null generator gets the font-based one.
    PieceNumbersPool(std::shared_ptr<NumberTextureGenerator> textureGenerator, NumbersPieceData numbersPieceData);

    /// The cached texture of the value's global tier in that skin, or null.
    std::shared_ptr<engine::Texture2D> GetTexture(const PieceValue& pieceValue, int skinId = 0) const;
    /// Draws the number object (its text set to `text`) into a new texture and caches it under the global tier
    /// and the skin. The text's inked box is measured once per text, font and size and kept.
    std::shared_ptr<engine::Texture2D> GenerateTexture(const PieceValue& pieceValue, PieceNumbers& numbers,
                                                       const std::string& text, int skinId = 0);
    /// Drops the value's texture in every skin.
    void RemoveTexture(const PieceValue& pieceValue);
    /// Drops the textures of every global tier below `globalTier`: values the boards have left behind.
    void RemoveTexturesBelow(int globalTier);
    void RemoveAllTextures() { _numbersPool.clear(); }
    size_t Count() const { return _numbersPool.size(); }

    /// The margin for a text box of w × h: from the wide end of the margin range at the square end of the
    /// aspect range to its narrow end at the wide end (clamped).
    static float TextureMargin(const NumbersPieceData& data, float width, float height);

private:
    // The inked box of a text at the measuring size: the same in every skin and on every later board.
    struct MeasuredText {
        std::shared_ptr<engine::Font> font;
        float pixelHeight = 0.0f;
        float outlineWidth = 0.0f;
        glm::vec2 size{0.0f};
    };
    glm::vec2 MeasureText(const PieceNumbers& numbers);

    std::shared_ptr<NumberTextureGenerator> _textureGenerator;
    std::map<std::string, MeasuredText, std::less<>> _measured;
    // Keyed by (global tier, skin id): ordered by tier first, so a range of tiers is one range of keys.
    std::map<std::pair<int, int>, std::shared_ptr<engine::Texture2D>> _numbersPool;
    NumbersPieceData _numbersPieceData;
};

}  // namespace Tierfall
