// Two balls chosen to merge with each other (the auto-merge booster builds these).
#pragma once

#include "engine/core/ObjRef.h"
#include "game/board/Piece.h"

namespace Tierfall {

struct MergePair {
    engine::ObjRef<Piece> pieceOrigin;
    engine::ObjRef<Piece> pieceTarget;
};

}  // namespace Tierfall
