/*
 * Finds a skin's ball template by clamped index or by global tier wrapped round the list.
 */
#include "game/board/PiecesData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/board/Piece.h"

namespace Tierfall {

PieceData::PieceData(Tierfall::PieceValue pieceValue, Piece* templatePiece)
    : _pieceValue(pieceValue), _template(templatePiece) {}

const std::vector<engine::ObjRef<Piece>>& PiecesData::AllPieces() {
    // Gathered once: entries added to _datas after a non-empty first call do not show up here.
    if (_allPieces.empty())
        for (const PieceData& data : _datas) _allPieces.emplace_back(data.Template());
    return _allPieces;
}

Piece* PiecesData::GetPieceTemplateByIndex(int index) const {
    if (_datas.empty()) {
        engine::Debug::LogError("PiecesData: the skin " + std::to_string(itemShopData._shopId) + " has no templates");
        return nullptr;
    }
    const int last = static_cast<int>(_datas.size()) - 1;
    return _datas[static_cast<size_t>(std::clamp(index, 0, last))].Template();
}

Piece* PiecesData::GetPieceTemplateByPieceValue(const Tierfall::PieceValue& pieceValue) const {
    // Avoids a remainder by zero below; the call logs the error and returns null.
    if (_datas.empty()) return GetPieceTemplateByIndex(0);
    // With 5 entries, tier 1 gives index 0, tier 7 gives 1, and tier -1 gives -2, raised to 3.
    const int count = static_cast<int>(_datas.size());
    // The empty value (tier -1) must not index before the list: the remainder is taken as positive.
    const int index = ((pieceValue.GetTierGlobal() - 1) % count + count) % count;
    return _datas[static_cast<size_t>(index)].Template();
}

}  // namespace Tierfall
