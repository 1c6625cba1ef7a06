// The daily-reward file: the due day is never below 1, and collecting it (what the calendar does next) is safe.
#include "fuzz/PersistedFileFuzz.h"
#include "game/data/DailyRewardPlayerData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzPersistedFile<Tierfall::DailyRewardPlayerData>(data, size, [](Tierfall::DailyRewardPlayerData& d) {
        FUZZ_CHECK(d.CurrentLoginDay() >= 1, "the due day is below 1");
        Tierfall::DailyRewardPlayerData collected;
        collected.SetCurrentLoginDay(d.CurrentLoginDay());
        collected.AddDailyDay(collected.CurrentLoginDay());
        FUZZ_CHECK(collected.CurrentLoginDay() >= 1, "collecting a day made the due day fall below 1");
    });
    return 0;
}
