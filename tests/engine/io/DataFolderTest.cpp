/*
 * Checks where the data folder lies and how a process claims it. An override beats XDG_DATA_HOME,
 * which beats HOME; DefaultPath only works out the place, while Path also creates the folder. An
 * override stays in force after a test, so the tests that set one drop it at their end. A claim
 * lasts until ReleaseClaim or the end of the process.
 */
#include "engine/io/DataFolder.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "support/TempFolder.h"

using namespace engine;
using testsupport::TempFolder;

namespace {

// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // Copied into a string, because a later setenv may invalidate the pointer from getenv. A
        // variable that was unset leaves _old without a value, and the destructor then unsets it
        // again.
        if (const char* old = std::getenv(name)) _old = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old) setenv(_name, _old->c_str(), 1);
        else unsetenv(_name);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* _name;
    std::optional<std::string> _old;
};

}  // namespace

TEST(DataFolder, FollowsXdgThenHomeAndIsCreatedOnDemand) {
    TempFolder temp;
    {
        ScopedEnv xdg("XDG_DATA_HOME", temp.File("xdg").c_str());
        EXPECT_EQ(DataFolder::DefaultPath(), temp.File("xdg") + "/tierfall");
        // DefaultPath has run by now and created nothing; the folder appears with the call to Path
        // below.
        EXPECT_FALSE(testsupport::FileExists(temp.File("xdg")));
        EXPECT_EQ(DataFolder::Path(), temp.File("xdg") + "/tierfall");
        EXPECT_TRUE(testsupport::FileExists(temp.File("xdg/tierfall")));
        EXPECT_EQ(DataFolder::File("prefs.json"), temp.File("xdg") + "/tierfall/prefs.json");
    }
    ScopedEnv home("HOME", temp.Path().c_str());
    // Unset, empty and relative values all fall through to HOME, since the XDG rules accept only
    // absolute paths.
    for (const char* xdgValue : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv xdg("XDG_DATA_HOME", xdgValue);
        EXPECT_EQ(DataFolder::DefaultPath(), temp.File(".local/share/tierfall"));
    }
}

TEST(DataFolder, OverrideWinsAndIsMadeAbsolute) {
    TempFolder temp;
    DataFolder::SetOverride(temp.File("custom"));
    EXPECT_EQ(DataFolder::Path(), temp.File("custom"));
    EXPECT_TRUE(testsupport::FileExists(temp.File("custom")));

    DataFolder::SetOverride("relative-data");
    EXPECT_EQ(DataFolder::File("a").front(), '/');
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing.
    std::filesystem::remove_all("relative-data", ec);

    DataFolder::SetOverride("");
    EXPECT_EQ(DataFolder::Path(), DataFolder::DefaultPath());
}

// One process at a time: the lock is an flock on a file in the folder, which a second opener cannot take (here
// the test stands in for the second copy) and which goes with the process that holds it.
TEST(DataFolder, ClaimLocksTheFolderForThisProcessAndRefusesWhatIsNoFolder) {
    TempFolder temp;
    std::string problem;
    DataFolder::SetOverride(temp.File("data"));
    ASSERT_EQ(DataFolder::ClaimForThisProcess(problem), DataFolder::Claim::Ours) << problem;
    EXPECT_EQ(problem, "");
    const std::string lock = temp.File("data/") + DataFolder::LOCK_FILE;
    // A separate open has its own flock ownership, even within one process, so it conflicts with
    // the claim as another process would.
    const int other = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
    DataFolder::ReleaseClaim();
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    // The roles are now swapped: the test's descriptor holds the lock and the claim is refused.
    EXPECT_EQ(DataFolder::ClaimForThisProcess(problem), DataFolder::Claim::InUse);
    EXPECT_NE(problem.find("is in use by another copy of the game"), std::string::npos) << problem;
    ::close(other);

    testsupport::WriteFile(temp.File("file"), "x");
    for (const std::string& bad : {temp.File("file"), temp.File("file/below")}) {
        DataFolder::SetOverride(bad);
        EXPECT_EQ(DataFolder::ClaimForThisProcess(problem), DataFolder::Claim::Unusable) << bad;
        EXPECT_NE(problem.find(bad), std::string::npos) << problem;
    }
    DataFolder::SetOverride("");
}
