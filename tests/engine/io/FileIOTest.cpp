/*
 * Checks reading, atomic writing, moving aside and cleaning up of files in a temporary folder. A
 * write goes to a temporary file that is then renamed over the target, so a failure at either step
 * must keep the old target and leave no temporary behind; counting the folder's entries shows the
 * latter. Failures are looked for in the captured log, or in the caller's string when one is
 * passed.
 */
#include "engine/io/FileIO.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "engine/core/Log.h"
#include "support/TempFolder.h"

using namespace engine;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;

namespace {

// Counts direct children only, files and folders alike, so a temporary left beside the target
// raises the result.
int EntriesIn(const std::string& folder) {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++n;
    }
    return n;
}

// Caps the size of any file this process writes, so that writing the temporary file fails even as root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_old);
        // Ignored before the limit drops, because the default action of SIGXFSZ ends the process;
        // with the signal ignored, the oversized write returns an error instead. Only the soft
        // limit is lowered, so the destructor can raise it again without privileges.
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes back first, so that no write meets the low limit with the old signal
        // action in force.
        setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _oldHandler);
    }

private:
    rlimit _old{};
    void (*_oldHandler)(int) = nullptr;
};

}  // namespace

TEST(FileIO, WriteReplacesTheWholeFileAndLeavesNoTemporary) {
    TempFolder folder;
    std::string path = folder.File("data.json");
    // Longer than the second text, so overwriting in place without truncation would leave a tail
    // after "short".
    ASSERT_TRUE(WriteFileAtomic(path, "a long first text"));
    ASSERT_TRUE(WriteFileAtomic(path, "short"));
    EXPECT_EQ(ReadFile(path), "short");
    EXPECT_EQ(EntriesIn(folder.Path()), 1);
    EXPECT_EQ(ReadTextFile(path), std::optional<std::string>("short"));
}

TEST(FileIO, FailedTemporaryWriteKeepsTheOldFile) {
    TempFolder folder;
    std::string path = folder.File("data.json");
    WriteFile(path, "old contents");
    LogCapture log;
    bool ok = true;
    {
        // 4096 bytes against a cap of 16 cannot be written whole. The block lifts the cap before
        // the checks, whose own output may go to a file.
        FileSizeLimit limit(16);
        ok = WriteFileAtomic(path, std::string(4096, 'x'));
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(ReadFile(path), "old contents");
    EXPECT_EQ(EntriesIn(folder.Path()), 1) << "the temporary file must be removed";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not write " + path));
}

TEST(FileIO, FailedRenameKeepsTheTargetAndRemovesTheTemporary) {
    TempFolder folder;
    // A non-empty folder in the way: rename() refuses to replace it.
    std::string path = folder.File("data.json");
    std::filesystem::create_directory(path);
    WriteFile(path + "/inner", "keep");
    LogCapture log;
    // Here the temporary can be written in full and only the final rename fails.
    EXPECT_FALSE(WriteFileAtomic(path, "new"));
    EXPECT_EQ(ReadFile(path + "/inner"), "keep");
    EXPECT_EQ(EntriesIn(folder.Path()), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot replace the file"));
}

TEST(FileIO, WriteIntoAMissingFolderFailsAndLogs) {
    TempFolder folder;
    LogCapture log;
    EXPECT_FALSE(WriteFileAtomic(folder.File("no/such/folder/data.json"), "x"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot create a temporary file"));
}

TEST(FileIO, ReadOfAMissingFileIsQuietAndBytesRoundTrip) {
    TempFolder folder;
    LogCapture log;
    EXPECT_EQ(ReadTextFile(folder.File("missing.json")), std::nullopt);
    EXPECT_TRUE(log.Lines().empty());

    // The length is given because the second byte is NUL, where the constructor without a length
    // would stop after "a".
    std::string bytes("a\0b\xff\n", 5);
    ASSERT_TRUE(WriteFileAtomic(folder.File("bytes"), bytes));
    EXPECT_EQ(ReadTextFile(folder.File("bytes")), std::optional<std::string>(bytes));
    // A missing file gives nullopt and an empty one an empty string, so callers can tell them
    // apart.
    EXPECT_EQ(ReadTextFile(folder.File("empty")), std::nullopt);
    ASSERT_TRUE(WriteFileAtomic(folder.File("empty"), ""));
    EXPECT_EQ(ReadTextFile(folder.File("empty")), std::optional<std::string>(""));
}

TEST(FileIO, MoveAsideNamesByUtcTimeAndNeverOverwrites) {
    TempFolder folder;
    std::string path = folder.File("prefs.json");
    // 2024-01-02 03:04:05 UTC
    auto when = std::chrono::system_clock::from_time_t(1704164645);
    LogCapture log;
    std::vector<std::string> moved;
    for (int i = 0; i < 3; ++i) {
        WriteFile(path, "bad " + std::to_string(i));
        // The same time in each round forces a name clash: the first target has no suffix, the
        // next ones get -1 and -2.
        std::optional<std::string> target = MoveAside(path, when);
        ASSERT_TRUE(target.has_value());
        moved.push_back(*target);
        EXPECT_FALSE(FileExists(path));
    }
    EXPECT_EQ(moved[0], path + ".corrupt-20240102T030405");
    EXPECT_EQ(moved[1], path + ".corrupt-20240102T030405-1");
    EXPECT_EQ(moved[2], path + ".corrupt-20240102T030405-2");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadFile(moved[i]), "bad " + std::to_string(i));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Moved " + path + " aside to " + moved[0]));
}

TEST(FileIO, LeftoverTemporariesOfCutShortWritesAreRemovedAndNothingElse) {
    TempFolder folder;
    WriteFile(folder.File("board.json"), "{}");
    WriteFile(folder.File("board.json.tmp-a1B2c3"), "{\"half");
    WriteFile(folder.File("prefs.json.tmp-XXXXXX"), "");
    // One character follows the dash here, where the two names that are removed have six.
    WriteFile(folder.File("notes.tmp-1"), "kept: not a temporary's name");
    WriteFile(folder.File("board.json.corrupt-20261222T101010"), "kept");
    // This name does have six characters after the dash, so it is kept for being a folder.
    std::filesystem::create_directory(folder.File("saves.tmp-abcdef"));  // a folder, not ours
    LogCapture log;
    EXPECT_EQ(RemoveLeftoverTemporaries(folder.Path()), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "removed 2 temporary"));
    EXPECT_FALSE(FileExists(folder.File("board.json.tmp-a1B2c3")));
    EXPECT_FALSE(FileExists(folder.File("prefs.json.tmp-XXXXXX")));
    EXPECT_EQ(ReadFile(folder.File("board.json")), "{}");
    // Of six entries, four stay: board.json, notes.tmp-1, the corrupt copy and the folder.
    EXPECT_EQ(EntriesIn(folder.Path()), 4);
    EXPECT_EQ(RemoveLeftoverTemporaries(folder.File("missing")), 0);
}

TEST(FileIO, MoveAsideOfAMissingFileFailsAndLogs) {
    TempFolder folder;
    LogCapture log;
    // Unlike a read, moving a missing file is an error and gets logged.
    EXPECT_EQ(MoveAside(folder.File("missing.json")), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not move"));
}

// Only regular files are read, at once and whole: whatever else stands in a file's place is refused without
// waiting on it or filling memory with it.
TEST(FileIO, ReadRefusesAnythingButARegularFileOfAtMostTheCap) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0644), 0);  // nobody writes: a blocking open never returns
    // The device behind this link never reaches an end and reports a size of 0, so a size check
    // alone would let it through.
    std::filesystem::create_symlink("/dev/zero", folder.File("zero"));
    // One byte over the cap is refused, while a file of exactly the cap is read whole: the limit
    // is inclusive.
    WriteFile(folder.File("big"), std::string(MAX_TEXT_FILE_BYTES + 1, ' '));
    WriteFile(folder.File("full"), std::string(MAX_TEXT_FILE_BYTES, ' '));
    for (const char* name : {"fifo", "zero", "big"}) {
        LogCapture log;
        EXPECT_EQ(ReadTextFile(folder.File(name)), std::nullopt) << name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, folder.File(name))) << name;
    }
    EXPECT_EQ(ReadTextFile(folder.File("full"))->size(), MAX_TEXT_FILE_BYTES);
    EXPECT_EQ(ReadTextFile(folder.Path()), std::nullopt);
}

TEST(FileIO, FailuresGoToTheCallersTextWhenItAsksForOne) {
    TempFolder folder;
    std::filesystem::create_directories(folder.File("dir/inside"));
    LogCapture log;
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(folder.File("dir"), "{}", &error));  // a file cannot replace a folder
    EXPECT_NE(error.find("Could not write " + folder.File("dir")), std::string::npos) << error;
    // Cleared so that the next check sees only what MoveAside reports.
    error.clear();
    EXPECT_EQ(MoveAside(folder.File("missing.json"), &error), std::nullopt);
    EXPECT_NE(error.find("Could not move"), std::string::npos) << error;
    // A failure handed to the caller is not logged as an error as well.
    EXPECT_EQ(log.CountAtLevel(LogLevel::Error), 0);
}
