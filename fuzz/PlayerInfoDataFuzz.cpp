// The player info file: loads, and what it saves reads back the same.
#include "fuzz/PersistedFileFuzz.h"
#include "game/data/PlayerInfoData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzPersistedFile<Tierfall::PlayerInfoData>(data, size, [](Tierfall::PlayerInfoData&) {});
    return 0;
}
