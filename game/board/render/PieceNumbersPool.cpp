/*
 * Keeps number textures by tier and skin, and text sizes by text. GetTexture only looks up, so
 * after a null the caller has to run GenerateTexture, which measures the text, derives a margin
 * from its shape, has the generator draw it and stores the result. The removal methods touch
 * textures alone; measured sizes stay for the pool's lifetime.
 */
#include "game/board/render/PieceNumbersPool.h"

#include <algorithm>
#include <limits>

#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "game/board/render/PieceNumbers.h"

namespace Tierfall {

PieceNumbersPool::PieceNumbersPool(std::shared_ptr<NumberTextureGenerator> textureGenerator,
                                   NumbersPieceData numbersPieceData)
    : _textureGenerator(textureGenerator ? std::move(textureGenerator)
                                         : std::make_shared<FontNumberTextureGenerator>()),
      _numbersPieceData(numbersPieceData) {}

std::shared_ptr<engine::Texture2D> PieceNumbersPool::GetTexture(const PieceValue& pieceValue, int skinId) const {
    auto found = _numbersPool.find({pieceValue.GetTierGlobal(), skinId});
    return found == _numbersPool.end() ? nullptr : found->second;
}

// With aspects 1 to 3 and margins 0.1 to 0.3, a 200 × 100 box has ratio 2, so t is 0.5 and the
// margin 0.2. A box without height counts as the wide end.
float PieceNumbersPool::TextureMargin(const NumbersPieceData& data, float width, float height) {
    const glm::vec2 aspect = data.NumberAspectRatioInterval();
    const glm::vec2 margin = data.NumbersTextureMarginInterval();
    const float ratio = height > 0.0f ? width / height : aspect.y;
    const float span = aspect.y - aspect.x;
    // A degenerate range (both ends equal) treats every number as the wide end.
    float t = span != 0.0f ? (ratio - aspect.x) / span : 1.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return margin.y + (margin.x - margin.y) * t;
}

std::shared_ptr<engine::Texture2D> PieceNumbersPool::GenerateTexture(const PieceValue& pieceValue,
                                                                     PieceNumbers& numbers, const std::string& text,
                                                                     int skinId) {
    // The number object keeps this text after the call.
    numbers.SetText(text);
    // Nobody sees a blank texture's framing: no need to draw the text once more to measure it.
    const glm::vec2 size = _textureGenerator->DrawsText() ? MeasureText(numbers) : glm::vec2(0.0f);
    const float objectSize = std::max(size.x, size.y);
    const float margin = TextureMargin(_numbersPieceData, size.x, size.y);
    std::shared_ptr<engine::Texture2D> texture = _textureGenerator->GenerateTextureFrom(numbers, objectSize, margin);
    // Replaces an earlier texture under the same key; holders of the old pointer keep the old
    // picture.
    _numbersPool[{pieceValue.GetTierGlobal(), skinId}] = texture;
    return texture;
}

// One entry is kept per text, and a changed font, height or outline measures again and overwrites
// it. Colours are not compared because TextBounds ignores them.
glm::vec2 PieceNumbersPool::MeasureText(const PieceNumbers& numbers) {
    const NumberText& number = numbers.Number();
    const std::shared_ptr<engine::Font>& font = number.font ? number.font : engine::Font::Default();
    auto found = _measured.find(number.text);
    if (found != _measured.end() && found->second.font == font && found->second.pixelHeight == number.pixelHeight &&
        found->second.outlineWidth == number.outlineWidth)
        return found->second.size;
    // Holding the font keeps it alive, so the pointer comparison above cannot match a new font at
    // a reused address.
    const MeasuredText measured{font, number.pixelHeight, number.outlineWidth, numbers.TextBounds()};
    _measured.insert_or_assign(number.text, measured);
    return measured.size;
}

void PieceNumbersPool::RemoveTexture(const PieceValue& pieceValue) {
    const int tier = pieceValue.GetTierGlobal();
    // For tier 5 this runs from the lowest possible skin id of 5 up to, but excluding, the first
    // key of 6.
    _numbersPool.erase(_numbersPool.lower_bound({tier, std::numeric_limits<int>::min()}),
                       _numbersPool.lower_bound({tier + 1, std::numeric_limits<int>::min()}));
}

void PieceNumbersPool::RemoveTexturesBelow(int globalTier) {
    _numbersPool.erase(_numbersPool.begin(), _numbersPool.lower_bound({globalTier, std::numeric_limits<int>::min()}));
}

}  // namespace Tierfall
