// Draws a number's text object into a texture framed on the object's size plus a margin on each side.
#pragma once

#include <memory>

#include <glm/vec4.hpp>

namespace engine {
class Texture2D;
}

namespace Tierfall {

class PieceNumbers;

class NumberTextureGenerator {
public:
    virtual ~NumberTextureGenerator() = default;
    /// A texture whose square view spans objectSize × (1 + 2 × textureMargin), the text centred in it.
    virtual std::shared_ptr<engine::Texture2D> GenerateTextureFrom(const PieceNumbers& numbers, float objectSize,
                                                                   float textureMargin) = 0;
    /// False when the textures are never looked at (headless): the pool then skips measuring the text.
    virtual bool DrawsText() const { return true; }
};

/// The box (x0, y0, x1, y1, inclusive) of the pixels the text inks; x1 < x0 when nothing is inked.
glm::ivec4 InkBox(const engine::Texture2D& texture);

// Rasterises the text with engine::Font straight into a square RGBA texture (no camera needed, works headless).
class FontNumberTextureGenerator final : public NumberTextureGenerator {
public:
    explicit FontNumberTextureGenerator(int textureSize = 256) : _textureSize(textureSize) {}
    std::shared_ptr<engine::Texture2D> GenerateTextureFrom(const PieceNumbers& numbers, float objectSize,
                                                           float textureMargin) override;
    int TextureSize() const { return _textureSize; }

private:
    int _textureSize;
};

// For runs that never show a picture (the headless game): textures of the drawn ones' size and memory, left
// blank, so that the balls, the cache and the memory figures are as in a windowed run at none of the text's cost.
class BlankNumberTextureGenerator final : public NumberTextureGenerator {
public:
    explicit BlankNumberTextureGenerator(int textureSize = 256) : _textureSize(textureSize) {}
    std::shared_ptr<engine::Texture2D> GenerateTextureFrom(const PieceNumbers& numbers, float objectSize,
                                                           float textureMargin) override;
    bool DrawsText() const override { return false; }

private:
    int _textureSize;
};

}  // namespace Tierfall
