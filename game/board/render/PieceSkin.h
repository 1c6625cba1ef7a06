// A ball skin as loaded from assets/pieces/*.json: the shape, the size of each tier's template and the look of
// every value.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Json.h"
#include "game/board/render/PieceRenderData.h"

namespace engine {
class Mesh;
}

namespace Tierfall {

enum class PieceShape { Sphere, RoundedCube, HexagonalPrism };

struct PieceSkinTier {
    float scale = 1.0f;  // local scale of the tier's template; the mesh fits a sphere of radius 0.5
};

class PieceSkin {
public:
    /// Radius of the sphere that every skin's mesh fits in, at scale 1 (the collider's radius).
    static constexpr float MESH_RADIUS = 0.5f;

    /// The skin in the file; an unusable file or field is logged and the built-in skin (or the field's default)
    /// stands in, so a skin is always returned.
    static std::shared_ptr<PieceSkin> Load(const std::string& relativePath);
    static std::shared_ptr<PieceSkin> FromJson(const engine::Json& json, std::string_view source);
    /// Round balls in the classic palette (twelve value colours and three 2048 looks), built without any file.
    static std::shared_ptr<PieceSkin> Builtin();
    /// The skin files the game ships, default first.
    static const std::vector<std::string>& ShippedSkins();

    std::string name = "Classic";
    int shopId = 1;
    PieceShape shape = PieceShape::Sphere;
    std::shared_ptr<engine::Mesh> mesh;
    float glossiness = 0.6f;
    float rim = 0.35f;
    std::vector<PieceSkinTier> tiers;  // tier 1 first
    PiecesRenderData renderData;
};

}  // namespace Tierfall
