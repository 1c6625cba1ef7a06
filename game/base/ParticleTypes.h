// The kinds of particle effect, by which the tuning records and the particles manager name an effect.
#pragma once

namespace Tierfall {

enum class EParticleType {
    DESTROY_PIECE = 0,
    SMOKE_PIECE = 1,
    WIN_PIECE = 2,
    REWARDED_COINS = 3,
    INTRO_LEVEL_PIECE = 4,
    BOOSTER_BACKGROUND = 5,
    LIGHTNING_BEAM = 6,
    LIGHTNING_BREAK = 7,
    LIGHTNING_PIECE = 8,
    COUNT = 9
};
// One merge effect per chain step, the last repeating.
enum class EMergeType { MERGE_1 = 0, MERGE_2 = 1, MERGE_3 = 2, MERGE_4 = 3, MERGE_5 = 4, COUNT = 5 };
enum class ECheeringType { CHEERING_1 = 0, CHEERING_2, CHEERING_3, CHEERING_4, CHEERING_5, CHEERING_6, CHEERING_7, COUNT };

}  // namespace Tierfall
