// A texture (often a render target) drawn over the rectangle, optionally through a material of its own.
#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/ui/Graphic.h"

namespace engine {

class Material;
class Texture;

class RawImage final : public Graphic {
public:
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }
    // A material draws the rectangle with its own shader; it receives the texture as "_MainTex" when one is set.
    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
    glm::vec2 UvMin() const { return _uvMin; }
    glm::vec2 UvMax() const { return _uvMax; }
    void SetUvRect(glm::vec2 min, glm::vec2 max) { _uvMin = min, _uvMax = max; }

    void Paint(UiPainter& painter, const PaintContext& context) override;

private:
    std::shared_ptr<Texture> _texture;
    std::shared_ptr<Material> _material;
    glm::vec2 _uvMin{0.0f};
    glm::vec2 _uvMax{1.0f};
};

}  // namespace engine
