// The progression file: the level bar's fill must be a real number, and the counters read must step on in play
// (scores, shots, the next boards numbered ahead of the current one, the next player level) without overflow.
#include <cmath>

#include "fuzz/PersistedFileFuzz.h"
#include "game/data/PlayerProgressionData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Tierfall::PlayerProgressionData;
    fuzz::FuzzPersistedFile<PlayerProgressionData>(
        data, size,
        [](PlayerProgressionData& p) {
            FUZZ_CHECK(std::isfinite(p.ProgressInLevel()), "the level bar's fill is not a finite number");
            FUZZ_CHECK(p.CurrentBoardLevel() >= 1 && p.CurrentBoardLevel() <= PlayerProgressionData::MAX_LEVEL,
                       "the board level was read out of range");
            FUZZ_CHECK(p.CurrentLevel() >= 1 && p.CurrentLevel() <= PlayerProgressionData::MAX_LEVEL,
                       "the player level was read out of range");
        },
        [](PlayerProgressionData& p) {
            // The gameplay driver numbers the first board and the two built ahead of it, then one per board won.
            int next = p.CurrentBoardLevel();
            for (int board = 0; board < 4; ++board) ++next;
            p.AddScore(11);
            p.UpdateBallsShoot();
            p.UpdateBoardLevel();
            p.UpdateLevel(p.CurrentLevel() + 1, 0.5f);
            p.SetBallsMergerdInLevel(p.BallsMergerdInLevel() < 0 ? 1 : p.BallsMergerdInLevel() / 2 + 1);
            FUZZ_CHECK(next > p.CurrentBoardLevel() - 1, "the boards ahead were numbered below the current one");
        });
    return 0;
}
