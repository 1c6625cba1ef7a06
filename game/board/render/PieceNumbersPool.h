// Caches one number texture per global tier, shared by every ball of that tier.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/base/PieceValue.h"
#include "game/board/render/NumberTextureGenerator.h"
#include "game/data/NumbersPieceData.h"

namespace engine {
class Texture2D;
}

namespace Tierfall {

class PieceNumbers;

class PieceNumbersPool {
public:
    /// A null generator gets the font-based one.
    PieceNumbersPool(std::shared_ptr<NumberTextureGenerator> textureGenerator, NumbersPieceData numbersPieceData);

    /// The cached texture of the value's global tier, or null.
    std::shared_ptr<engine::Texture2D> GetTexture(const PieceValue& pieceValue) const;
    /// Draws the number object (its text set to `text`) into a new texture and caches it under the global tier.
    std::shared_ptr<engine::Texture2D> GenerateTexture(const PieceValue& pieceValue, PieceNumbers& numbers,
                                                       const std::string& text);
    void RemoveTexture(const PieceValue& pieceValue);
    /// Drops the textures of every global tier below `globalTier`: values the boards have left behind.
    void RemoveTexturesBelow(int globalTier);
    void RemoveAllTextures() { _numbersPool.clear(); }
    size_t Count() const { return _numbersPool.size(); }

    /// The margin for a text box of w × h: from the wide end of the margin range at the square end of the
    /// aspect range to its narrow end at the wide end (clamped).
    static float TextureMargin(const NumbersPieceData& data, float width, float height);

private:
    std::shared_ptr<NumberTextureGenerator> _textureGenerator;
    std::map<int, std::shared_ptr<engine::Texture2D>> _numbersPool;
    NumbersPieceData _numbersPieceData;
};

}  // namespace Tierfall
