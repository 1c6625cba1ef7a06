// The look of one ball value (material, particle and number colours) and the per-skin lists that hand them out.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "game/base/PieceValue.h"

namespace engine {
class Material;
}

namespace Tierfall {

class PieceRenderData {
public:
    PieceRenderData() = default;
    PieceRenderData(Tierfall::PieceValue pieceValue, bool loop, std::shared_ptr<engine::Material> material,
                    const glm::vec4& particlesColor, const glm::vec4& numberColor, const glm::vec4& outlineNumberColor);

    /// Informative only: lookups go by position in the list.
    const Tierfall::PieceValue& PieceValue() const { return _pieceValue; }
    bool Loop() const { return _loop; }
    const std::shared_ptr<engine::Material>& Material() const { return _material; }
    const glm::vec4& ParticlesColor() const { return _particlesColor; }
    const glm::vec4& NumberColor() const { return _numberColor; }
    const glm::vec4& OutlineNumberColor() const { return _outlineNumberColor; }
    void SetPieceValue(const Tierfall::PieceValue& pieceValue) { _pieceValue = pieceValue; }

    Tierfall::PieceValue _pieceValue;
    bool _loop = true;
    std::shared_ptr<engine::Material> _material;
    glm::vec4 _particlesColor{1.0f};
    glm::vec4 _numberColor{1.0f};
    glm::vec4 _outlineNumberColor{0.0f, 0.0f, 0.0f, 1.0f};
};

/// One per ball skin: looks of the ordinary values and, optionally, of the 2048 of every scale.
class PiecesRenderData {
public:
    /// The look of a value; null only when the list it needs is empty (logged once per call).
    const PieceRenderData* GetRenderData(const PieceValue& pieceValue) const;
    /// Entry at `position` (from 1); past the end, the entries marked to loop repeat. Null for an empty list.
    static const PieceRenderData* GetLoopRenderData(const std::vector<PieceRenderData>& list, int position);

    std::vector<PieceRenderData> _rendersData;
    std::vector<PieceRenderData> _2048RendersData;
};

}  // namespace Tierfall
