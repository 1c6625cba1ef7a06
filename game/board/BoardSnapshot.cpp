#include "game/board/BoardSnapshot.h"

#include <cmath>
#include <typeinfo>

#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "game/board/Piece.h"
#include "game/board/PieceBehavior.h"
#include "game/board/PieceBehaviors.h"

namespace Tierfall {

namespace {

std::vector<std::string> PersistentBehaviorNames(const Piece& piece) {
    std::vector<std::string> names;
    if (const PieceBehaviors* behaviors = piece.GetPieceBehaviors())
        for (const auto& ref : behaviors->PersistanceBehaviors())
            if (const PieceBehavior* behavior = ref.Get()) names.push_back(engine::ShortTypeName(typeid(*behavior)));
    return names;
}

// The board's place in the column: 0 for the first board ever built, 1 for the one below it... Board
// positions are sums of float offsets, so a hair is added before truncating: a board sitting at 3 sizes
// minus a rounding error is still board 3.
int32_t BoardIndex(float levelPosY, float levelSize) {
    if (!(levelSize > 0.0f)) return 0;
    return static_cast<int32_t>(std::abs(levelPosY) / levelSize + 1e-3f);
}

}  // namespace

void BoardSnapshot::Take(BoardData& data, const std::vector<engine::ObjRef<Piece>>& pieces, const glm::vec3& levelPos,
                         const glm::vec3& shooterPos, float levelSize) {
    _temporalData.clear();
    _piecesOutSideMap.clear();
    const float shooterHeight = shooterPos.y - levelPos.y;
    const int32_t boardIndex = BoardIndex(levelPos.y, levelSize);
    const bool firstBoard = levelPos.y == 0.0f;
    for (const auto& ref : pieces) {
        Piece* piece = ref.Get();
        if (!piece || piece->PieceId() == 0 || !piece->PieceValue()) continue;
        const glm::vec3 relative = piece->GetTransform().Position() - levelPos;
        const float y = relative.y;
        // Below the floor is the hole to the next board (every board, the first one included); above the top
        // of the first board there is nothing, and more than kBoardOffset above a shooter is the board above.
        bool outside = y < 0.0f || y > shooterHeight + kBoardOffset;
        if (firstBoard && y > levelSize) outside = true;
        if (outside) {
            _piecesOutSideMap.emplace_back(piece);
            continue;
        }
        piece->SetBoardId(boardIndex);
        _temporalData.emplace_back(piece->PieceId(), *piece->PieceValue(),
                                   static_cast<int32_t>(piece->CurrentState()), PersistentBehaviorNames(*piece),
                                   relative, piece->GetTransform().Rotation());
    }
    data.SwapSnapshot(_temporalData);
}

}  // namespace Tierfall
