/*
 * Checks that PlayerPrefs keeps typed values in prefs.json inside the current data folder and
 * copes with a file it cannot use. Each test sets up its own ScopedDataFolder before touching the
 * static store. Reload then makes the store go back to the file, so what the getters answer
 * afterwards is what was saved. The file has one section per type, int, float and string, and a
 * bad entry costs only itself while an unreadable file is set aside whole.
 */
#include "engine/io/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "support/TempFolder.h"

using namespace engine;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::ScopedDataFolder;
using testsupport::WriteFile;

namespace {

// Returns full paths, in whatever order the directory gives them. rfind with position 0 matches
// only at the start of the name, so prefs.json itself is not counted.
std::vector<std::string> CorruptCopies(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("prefs.json.corrupt-", 0) == 0) found.push_back(entry.path().string());
    }
    return found;
}

}  // namespace

TEST(PlayerPrefs, ValuesAndTheirTypesSurviveAReload) {
    ScopedDataFolder data;
    PlayerPrefs::SetInt("coins", 120);
    PlayerPrefs::SetFloat("volume", 0.3f);
    PlayerPrefs::SetString("name", "Ana");
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::DeleteKey("gone");
    // The file is there without any call to Save: the setters write it themselves.
    EXPECT_TRUE(FileExists(data.File("prefs.json")));

    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 120);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.3f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ana");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    // Asked as another type, a key answers the default.
    EXPECT_EQ(PlayerPrefs::GetFloat("coins", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("coins", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
    EXPECT_TRUE(PlayerPrefs::HasKey("coins"));

    // A key changes type with its last Set.
    PlayerPrefs::SetString("coins", "many");
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("coins"), "many");

    PlayerPrefs::DeleteAll();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));
}

TEST(PlayerPrefs, LoadsLazilyFromTheCurrentDataFolder) {
    ScopedDataFolder data;
    // No Reload comes before the first Get, which has to find this file by itself.
    WriteFile(data.File("prefs.json"), R"({"int":{"level":4},"float":{"f":1.5},"string":{"s":"x"}})");
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 1.5f);
    // A float written without a fraction in the float section is still a float.
    WriteFile(data.File("prefs.json"), R"({"float":{"f":2}})");
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 2.0f);
}

TEST(PlayerPrefs, UnreadableFileIsMovedAsideLoggedAndTheStoreStartsEmpty) {
    // A cut-off object, valid JSON of the wrong shape, an empty file and plain garbage. The first
    // still shows a key a, and HasKey must not find it: nothing is salvaged from a broken file.
    const char* texts[] = {"{\"int\":{\"a\":1", "[1,2,3]", "", "\x01\x02garbage"};
    for (const char* text : texts) {
        // A new folder for each text keeps the number of copies at exactly one.
        ScopedDataFolder data;
        WriteFile(data.File("prefs.json"), text);
        LogCapture log;
        EXPECT_FALSE(PlayerPrefs::HasKey("a")) << text;
        std::vector<std::string> copies = CorruptCopies(data.Path());
        ASSERT_EQ(copies.size(), 1u) << text;
        EXPECT_EQ(ReadFile(copies[0]), text);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "prefs.json")) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "aside to " + copies[0])) << text;

        // The next change writes a fresh file beside the kept copy.
        PlayerPrefs::SetInt("a", 2);
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
        EXPECT_EQ(ReadFile(copies[0]), text);
    }
}

TEST(PlayerPrefs, EntriesOfTheWrongTypeAreSkippedAndTheRestKept) {
    ScopedDataFolder data;
    WriteFile(data.File("prefs.json"),
              R"({"int":{"ok":3,"text":"3","frac":1.5,"huge":99999999999},"float":{"f":"x","g":0.5},"string":5})");
    // Must exist before the first Get, because the warnings come while the file is loaded.
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("ok"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("g"), 0.5f);
    for (const char* key : {"text", "frac", "huge", "f"}) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    // One warning each for text, frac, huge and f, and one for the string section, which is a
    // number instead of an object.
    EXPECT_EQ(log.CountAtLevel(LogLevel::Warning), 5);
    EXPECT_TRUE(CorruptCopies(data.Path()).empty());
}

TEST(PlayerPrefs, FailedSaveIsReportedAndKeepsTheValueInMemory) {
    ScopedDataFolder data;
    // A plain file where the data folder should be: nothing can be created inside it.
    WriteFile(data.File("blocker"), "");
    DataFolder::SetOverride(data.File("blocker"));
    // Sends the store to the new location, where there is no prefs.json to read.
    PlayerPrefs::Reload();
    LogCapture log;
    PlayerPrefs::SetInt("k", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 5);
    EXPECT_FALSE(PlayerPrefs::Save());
    // At least one, because the failed write in SetInt may be logged as well as the one in Save.
    EXPECT_GE(log.CountAtLevel(LogLevel::Error), 1);
}
