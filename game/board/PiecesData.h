// One ball skin's configuration: the template of every tier, the looks per value, and the skin's shop record.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ObjRef.h"
#include "game/base/PieceValue.h"
#include "game/board/Piece.h"
#include "game/board/render/PieceRenderData.h"

namespace engine {
class Material;
class Mesh;
class Texture2D;
}  // namespace engine

namespace Tierfall {

// The shop's record of a skin; its shop id identifies the skin.
struct ItemShopData {
    int32_t _shopId = 0;
    std::shared_ptr<engine::Texture2D> _icon;
    std::shared_ptr<engine::Material> _shopMaterial;

    int32_t ShopId() const { return _shopId; }
    const std::shared_ptr<engine::Texture2D>& ShopIcon() const { return _icon; }
    const std::shared_ptr<engine::Material>& ShopMaterial() const { return _shopMaterial; }
};

// One tier of a skin: the value it was made for and the template object of its ball.
class PieceData {
public:
    PieceData() = default;
    PieceData(Tierfall::PieceValue pieceValue, Piece* templatePiece);

    const Tierfall::PieceValue& PieceValue() const { return _pieceValue; }
    Piece* Template() const { return _template.Get(); }

private:
    Tierfall::PieceValue _pieceValue;
    engine::ObjRef<Piece> _template;
};

class PiecesData {
public:
    std::shared_ptr<engine::Mesh> _mesh;
    Tierfall::PiecesRenderData _piecesRenderData;
    Tierfall::ItemShopData itemShopData;
    std::vector<PieceData> _datas;  // tier 1 first

    // Every template of _datas in order, gathered on first use.
    const std::vector<engine::ObjRef<Piece>>& AllPieces();
    const Tierfall::PiecesRenderData& PiecesRenderData() const { return _piecesRenderData; }
    const std::vector<PieceData>& Datas() const { return _datas; }
    const Tierfall::ItemShopData& ItemShopData() const { return itemShopData; }
    const std::shared_ptr<engine::Mesh>& Mesh() const { return _mesh; }

    // The template of entry `index`; an index past the end gives the last one. Null for an empty skin.
    Piece* GetPieceTemplateByIndex(int index) const;
    // Templates repeat cyclically over the global tiers when there are fewer entries than tiers.
    Piece* GetPieceTemplateByPieceValue(const Tierfall::PieceValue& pieceValue) const;

private:
    std::vector<engine::ObjRef<Piece>> _allPieces;
};

}  // namespace Tierfall
