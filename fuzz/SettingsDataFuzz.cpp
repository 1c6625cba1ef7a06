// The settings file: loads, and what it saves reads back the same.
#include "fuzz/PersistedFileFuzz.h"
#include "game/data/SettingsData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzPersistedFile<Tierfall::SettingsData>(data, size, [](Tierfall::SettingsData&) {});
    return 0;
}
