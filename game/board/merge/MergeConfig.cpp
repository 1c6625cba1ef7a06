/*
 * Both lookups ask for the current game data on every call; the fallback records are function
 * statics, so a returned reference to them stays valid.
 */
#include "game/board/merge/MergeConfig.h"

#include "game/board/BoardConfig.h"
#include "game/data/GameData.h"

namespace Tierfall {

const MergePieceData& CurrentMergeData() {
    static const MergePieceData kDefaults;
    const GameData* gameData = CurrentGameData();
    return gameData ? gameData->MergeData() : kDefaults;
}

const RewardedCoinsData& CurrentRewardedCoinsData() {
    static const RewardedCoinsData kDefaults;
    const GameData* gameData = CurrentGameData();
    return gameData ? gameData->RewardedCoinsData() : kDefaults;
}

}  // namespace Tierfall
