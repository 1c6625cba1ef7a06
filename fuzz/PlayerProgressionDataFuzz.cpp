// The progression file: the level bar's fill must be a real number.
#include <cmath>

#include "fuzz/PersistedFileFuzz.h"
#include "game/data/PlayerProgressionData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzPersistedFile<Tierfall::PlayerProgressionData>(data, size, [](Tierfall::PlayerProgressionData& p) {
        FUZZ_CHECK(std::isfinite(p.ProgressInLevel()), "the level bar's fill is not a finite number");
    });
    return 0;
}
