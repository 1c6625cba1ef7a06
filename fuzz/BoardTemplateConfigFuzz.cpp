// The board template, config/board_template.json: after loading, the sizes that build the board are usable.
#include "fuzz/ConfigAssetFuzz.h"
#include "game/level/BoardTemplateConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzConfigAsset<Tierfall::BoardTemplateConfig>(
        data, size, Tierfall::BoardTemplateConfig::ASSET_PATH,
        [](Tierfall::BoardTemplateConfig& record, const std::string& path) { (void)record.Load(path); },
        [](Tierfall::BoardTemplateConfig& board) {
            // Each bound is inclusive, and a NaN size stops the run too, since every comparison
            // with NaN is false.
            FUZZ_CHECK(board.innerHalfWidth >= 1.5f && board.wallHeight >= 4.0f && board.depth >= 0.5f,
                       "the board's walls were left too small");
            // The upper limit moves with the walls: at the smallest innerHalfWidth, 1.5, the
            // opening may reach 1.0, which leaves 0.5 of floor on each side.
            FUZZ_CHECK(board.holeHalfWidth >= 0.5f && board.holeHalfWidth <= board.innerHalfWidth - 0.5f,
                       "the floor's opening leaves no floor");
            // Since wallHeight is at least 4 here, this range always has room.
            FUZZ_CHECK(board.shooterY >= 1.0f && board.shooterY < board.wallHeight, "the shooter is outside the walls");
        });
    return 0;
}
