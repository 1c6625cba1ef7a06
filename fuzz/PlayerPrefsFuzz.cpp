// The preference store, prefs.json: the bytes survive (kept or moved aside), and what it saves reads back the same.
#include "engine/io/Json.h"
#include "engine/io/PlayerPrefs.h"
#include "fuzz/FuzzSupport.h"

// Puts the input in an emptied data folder as prefs.json, has the store load it, then saves,
// reloads and saves again to compare the two files.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Scratch& scratch = fuzz::Scratch::Get();
    scratch.ClearData();
    const std::string bytes = fuzz::AsText(data, size);
    const std::string path = scratch.WriteData("prefs.json", bytes);
    engine::PlayerPrefs::Reload();
    (void)engine::PlayerPrefs::GetInt("fuzz");
    // Checked before Save writes prefs.json, while the input must still exist somewhere in the
    // folder.
    FUZZ_CHECK(fuzz::FolderHolds(scratch.DataDir(), bytes), "prefs.json's bytes were lost");
    FUZZ_CHECK(engine::PlayerPrefs::Save(), "the store could not be saved");
    // This first save is the reference, since the input itself may be malformed.
    const std::string saved = fuzz::ReadFile(path).value_or("<missing>");

    engine::PlayerPrefs::Reload();
    FUZZ_CHECK(engine::PlayerPrefs::Save(), "the store could not be saved again");
    const std::string again = fuzz::ReadFile(path).value_or("<missing>");
    FUZZ_CHECK(again == saved, "saving what was read changed prefs.json:\n" + saved + "\n" + again);
    engine::PlayerPrefs::Reload();
    return 0;
}
