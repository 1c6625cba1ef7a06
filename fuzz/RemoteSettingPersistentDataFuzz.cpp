// The stored remote configuration: its dictionary never holds a key twice.
#include <set>

#include "fuzz/PersistedFileFuzz.h"
#include "game/data/RemoteSettingPersistentData.h"

// Runs the input through the shared persisted-file test and, on the object it is handed, fails if
// a key repeats in the dictionary or within one of its records.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzPersistedFile<Tierfall::RemoteSettingPersistentData>(
        data, size, [](Tierfall::RemoteSettingPersistentData& remote) {
            std::set<std::string> keys;
            for (const auto& [key, record] : remote.Data()) {
                FUZZ_CHECK(keys.insert(key).second, "a configuration key is stored twice");
                // A fresh set for each record: two records may share a key.
                std::set<std::string> inner;
                for (const auto& pair : record) FUZZ_CHECK(inner.insert(pair.first).second, "a record key is stored twice");
            }
        });
    return 0;
}
