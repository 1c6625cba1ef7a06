// The merge and coin tuning as configured now, or the records' defaults when no configuration is loaded.
#pragma once

namespace Tierfall {

class MergePieceData;
class RewardedCoinsData;

const MergePieceData& CurrentMergeData();
const RewardedCoinsData& CurrentRewardedCoinsData();

}  // namespace Tierfall
