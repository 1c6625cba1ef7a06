// What the merge system tells the game above the board: the score of every merge, and each step and the end
// of a chain of merges. The score counter and the cheering system implement them.
#pragma once

#include "game/base/PieceValue.h"

namespace Tierfall {

class IMergeScore {
public:
    virtual ~IMergeScore() = default;
    // A merge made a ball of this value.
    virtual void CountMerge(const PieceValue& pieceValue) = 0;
};

class IChainReactionListener {
public:
    virtual ~IChainReactionListener() = default;
    // A merge of the chain's step (1 for its first merge) has just been made.
    virtual void SetChainReaction(int chainReactionStep) = 0;
    // The chain closed after maxStep merges; true when it was worth a cheer.
    virtual bool SetChainReactionFinished(int maxStep) = 0;
};

}  // namespace Tierfall
