/*
 * Drives a key-value store that keeps one file per key in the data folder behind a table held in
 * memory for the whole process. The table is built on first use, so a test puts its files in the
 * folder before its first get or set. Setters change the table, and ForceSave writes the set keys
 * and makes the next access read the folder again. The remaining tests cover wrong types,
 * unreadable files, refused keys, deletion and the rule that maps keys to file names.
 */
#include "game/data/BinaryPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "game/data/SavedItem.h"
#include "support/TempFolder.h"

using namespace Tierfall;
using engine::LogCapture;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::ScopedDataFolder;
using testsupport::WriteFile;

namespace {

// Ends in a slash because fixture names are appended directly.
const std::string VALUES = std::string(TIERFALL_FIXTURES_DIR) + "/kesusave/values/";
// Must follow the wording the store logs: with an outdated copy, the check that no mismatch was
// logged would pass without testing anything.
constexpr const char* MISMATCH = "The type saved on this key doesn't match.";

// A file of the .NET formatter placed in the data folder under another key.
void Place(const ScopedDataFolder& data, const std::string& fixture, const std::string& key) {
    // Without copy options an existing target makes copy_file throw, so a key can be placed once
    // per folder.
    std::filesystem::copy_file(VALUES + fixture + ".kesusave", data.File(key + ".kesusave"));
}

class BinaryPrefsTest : public ::testing::Test {
protected:
    // The table of an earlier test's folder is not this one's.
    BinaryPrefsTest() { (void)BinaryPrefs::ForceSave(); }
    // Runs while the member folder still exists, so keys a test left unsaved are written there and
    // not into the next test's folder.
    ~BinaryPrefsTest() override { (void)BinaryPrefs::ForceSave(); }
    // Members are constructed before the constructor's body, so the ForceSave there already works
    // on this folder.
    ScopedDataFolder data;
};

}  // namespace

TEST_F(BinaryPrefsTest, AGetterOfAnotherKindLogsTheMismatchAndGivesTheDefault) {
    Place(data, "long_beyond_int", "HIGH_SCORE");
    Place(data, "saved_skin", "111");
    LogCapture log;
    // Cutting 5000000000 down to 32 bits would give 705032704, so -3 can only be the default.
    EXPECT_EQ(BinaryPrefs::GetInt("HIGH_SCORE", -3), -3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, MISMATCH));
    // The failed get left the stored value intact, and asking with the right type still finds it.
    EXPECT_EQ(BinaryPrefs::GetLong("HIGH_SCORE", 0), 5000000000);
    EXPECT_EQ(BinaryPrefs::GetClass<SavedCurrency>("111", SavedCurrency(0, -1.0)).value, -1.0);
    // One mismatch from GetInt and one from GetClass<SavedCurrency>; the GetLong between them adds
    // none.
    EXPECT_EQ(log.Count(MISMATCH), 2);
    const SavedSkin skin = BinaryPrefs::GetClass<SavedSkin>("111", SavedSkin());
    EXPECT_EQ(skin.id, 111);
    EXPECT_TRUE(skin.isCollected);
    // An absent key is no mismatch.
    EXPECT_EQ(BinaryPrefs::GetDouble("absent", 2.5), 2.5);
    EXPECT_EQ(log.Count(MISMATCH), 2);
}

TEST_F(BinaryPrefsTest, SettersChangeOnlyMemoryUntilForceSave) {
    BinaryPrefs::SetBool("GameConverted", true);
    // The second argument picks where to look: false asks the table, true asks for the file.
    EXPECT_TRUE(BinaryPrefs::HasKey("GameConverted", false));
    EXPECT_FALSE(BinaryPrefs::HasKey("GameConverted", true));
    EXPECT_FALSE(FileExists(data.File("GameConverted.kesusave")));
    EXPECT_TRUE(BinaryPrefs::ForceSave());
    EXPECT_TRUE(BinaryPrefs::HasKey("GameConverted", true));
    EXPECT_TRUE(BinaryPrefs::GetBool("GameConverted", false));
    // Compared byte for byte with the fixture, so the writer has to produce the same stream as the
    // .NET formatter.
    EXPECT_EQ(ReadFile(data.File("GameConverted.kesusave")), ReadFile(VALUES + "bool_true.kesusave"));
}

TEST_F(BinaryPrefsTest, AfterForceSaveAGetReadsTheFolderAgain) {
    BinaryPrefs::SetInt("CURRENTAREA", 4);
    Place(data, "string_chinese", "later");  // the table is already built without it
    EXPECT_EQ(BinaryPrefs::GetString("later", "none"), "none");
    EXPECT_TRUE(BinaryPrefs::ForceSave());
    EXPECT_EQ(BinaryPrefs::GetString("later", "none"), "合并球游戏");
    // The 4 was set only in memory before ForceSave; it is read back here from the file that call
    // wrote.
    EXPECT_EQ(BinaryPrefs::GetInt("CURRENTAREA", 0), 4);
}

TEST_F(BinaryPrefsTest, ForceSaveWritesTheSetKeysAndLeavesTheOthersFilesAlone) {
    // Not a byte of our writer's: a file read and never set is not written again.
    const std::string original = ReadFile(VALUES + "saved_currency.kesusave");
    WriteFile(data.File("1000.kesusave"), original);
    EXPECT_EQ(BinaryPrefs::GetClass<SavedCurrency>("1000", SavedCurrency()).value, 250.5);
    // Taken after the get, so reading alone cannot account for a later difference.
    const auto before = std::filesystem::last_write_time(data.File("1000.kesusave"));
    BinaryPrefs::SetClass("1001", SavedCurrency(1001, 3.0));
    EXPECT_TRUE(BinaryPrefs::ForceSave());
    EXPECT_EQ(std::filesystem::last_write_time(data.File("1000.kesusave")), before);
    EXPECT_EQ(BinaryPrefs::GetClass<SavedCurrency>("1001", SavedCurrency()).value, 3.0);
}

TEST_F(BinaryPrefsTest, AnUnreadableFileIsAbsentLoggedAndLeftAsItIs) {
    const std::string garbage = "\x00\x01garbage that is no stream";
    WriteFile(data.File("CURRENT_SCORE.kesusave"), garbage);
    Place(data, "int_max", "CURRENTAREA");
    LogCapture log;
    EXPECT_EQ(BinaryPrefs::GetLong("CURRENT_SCORE", 7), 7);
    EXPECT_FALSE(BinaryPrefs::HasKey("CURRENT_SCORE", false));
    // The file exists although the table has no entry for it, so the two forms of HasKey disagree
    // here.
    EXPECT_TRUE(BinaryPrefs::HasKey("CURRENT_SCORE", true));
    // One file that cannot be read does not keep the others from loading.
    EXPECT_EQ(BinaryPrefs::GetInt("CURRENTAREA", 0), 2147483647);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CURRENT_SCORE.kesusave cannot be read"));
    EXPECT_FALSE(log.Contains(MISMATCH));
    EXPECT_TRUE(BinaryPrefs::ForceSave());
    EXPECT_EQ(ReadFile(data.File("CURRENT_SCORE.kesusave")), garbage);
    // The file of a key that is not there.
    EXPECT_FALSE(BinaryPrefs::GetObject("absent"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "You're trying to load data from a not exiting file"));
}

TEST_F(BinaryPrefsTest, KeysThatWouldNameAFileOutsideTheFolderAreRefused) {
    // The parent folder is where "../escape" would end up.
    const std::string outside = std::filesystem::path(data.Path()).parent_path().string();
    // The explicit length 5 keeps the NUL and the x after it in the key; without it the key would
    // be plain "nul".
    for (const std::string& key : {std::string(), std::string("../escape"), std::string(".."),
                                   std::string("a/b"), std::string("a\\b"), std::string("nul\0x", 5),
                                   std::string("/tmp/abs")}) {
        // A new capture for each key, so the refusal of an earlier key cannot satisfy the check.
        LogCapture log;
        BinaryPrefs::SetInt(key, 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "refused")) << key;
        EXPECT_FALSE(BinaryPrefs::HasKey(key, false)) << key;
        EXPECT_FALSE(BinaryPrefs::HasKey(key, true)) << key;
        EXPECT_EQ(BinaryPrefs::GetInt(key, 9), 9) << key;
        EXPECT_EQ(BinaryUtility::GetFilePathFromKey(key), "") << key;
    }
    // Would write out a refused key that had still reached the table, which gives the file checks
    // below their meaning.
    EXPECT_TRUE(BinaryPrefs::ForceSave());
    EXPECT_FALSE(FileExists(outside + "/escape.kesusave"));
    EXPECT_FALSE(FileExists("/tmp/abs.kesusave"));
    EXPECT_TRUE(std::filesystem::is_empty(data.Path()));
}

TEST_F(BinaryPrefsTest, DeleteKeyAndDeleteAllRemoveTheFiles) {
    Place(data, "int_zero", "a");
    Place(data, "bool_false", "b");
    WriteFile(data.File("other.json"), "{}");
    // Deletes the file at once, with no ForceSave in between.
    BinaryPrefs::DeleteKey("a");
    EXPECT_FALSE(FileExists(data.File("a.kesusave")));
    EXPECT_TRUE(BinaryPrefs::HasKey("b", false));
    BinaryPrefs::DeleteAll();
    EXPECT_FALSE(FileExists(data.File("b.kesusave")));
    EXPECT_FALSE(BinaryPrefs::HasKey("b", false));
    // DeleteAll removes the store's own files and must spare other data files in the same folder.
    EXPECT_TRUE(FileExists(data.File("other.json")));
}

TEST(BinaryUtility, FileNamingRule) {
    EXPECT_EQ(BinaryUtility::GetKeyFromPath("/data/tierfall/CycleData_CurrentLoginDay.kesusave"),
              "CycleData_CurrentLoginDay");
    // A name that is only the extension gives the empty key, which the setters refuse.
    EXPECT_EQ(BinaryUtility::GetKeyFromPath("/data/tierfall/.kesusave"), "");
    ScopedDataFolder data;
    EXPECT_EQ(BinaryUtility::GetFilePathFromKey("111"), data.File("111.kesusave"));
}
