// The other way round: files written by our writer read by a real .NET binary formatter (Mono). Skipped where
// Mono is not installed (CI); scripts/kesusave-fixtures says how the fixtures were made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/data/NrbfSerializer.h"
#include "support/Process.h"
#include "support/TempFolder.h"

using namespace Tierfall;

namespace {

// The program's full path from PATH, or empty.
std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + program;
        std::error_code ec;
        if (end > start && std::filesystem::is_regular_file(candidate, ec)) return candidate;
        start = end + 1;
    }
    return "";
}

}  // namespace

TEST(KesusaveDotNet, DotNetReadsOurFilesAsItReadsItsOwn) {
    const std::string mcs = FindOnPath("mcs"), mono = FindOnPath("mono");
    if (mcs.empty() || mono.empty()) GTEST_SKIP() << "Mono (mono-mcs, mono-runtime) is not installed";
    const std::string fixtures = std::string(TIERFALL_FIXTURES_DIR) + "/kesusave";
    testsupport::TempFolder work;
    const std::string exe = work.File("Assembly-CSharp.exe");
    const auto built = testing_support::RunProcess(mcs, {"-out:" + exe, fixtures + "/SaveFiles.cs"}, 60.0);
    ASSERT_EQ(built.exitCode, 0) << built.output;

    // Each fixture read by us and written again under its own name, in a folder of our own.
    std::vector<std::string> theirs, ours;
    std::filesystem::create_directory(work.File("ours"));
    for (const auto& entry : std::filesystem::directory_iterator(fixtures + "/values")) theirs.push_back(entry.path());
    std::sort(theirs.begin(), theirs.end());
    for (const std::string& path : theirs) {
        const Nrbf::ReadResult read = Nrbf::Read(testsupport::ReadFile(path));
        ASSERT_TRUE(read.Value) << path << ": " << read.Error;
        ours.push_back(work.File("ours/" + std::filesystem::path(path).filename().string()));
        testsupport::WriteFile(ours.back(), Nrbf::Write(*read.Value));
    }
    std::vector<std::string> readTheirs{exe, "read"}, readOurs{exe, "read"};
    readTheirs.insert(readTheirs.end(), theirs.begin(), theirs.end());
    readOurs.insert(readOurs.end(), ours.begin(), ours.end());
    const auto expected = testing_support::RunProcess(mono, readTheirs, 60.0);
    const auto actual = testing_support::RunProcess(mono, readOurs, 60.0);
    ASSERT_EQ(expected.exitCode, 0) << expected.output;
    EXPECT_EQ(actual.exitCode, 0) << actual.output;
    EXPECT_EQ(actual.output, expected.output);
    EXPECT_NE(expected.output.find("saved_skin.kesusave: SavedSkin id=111 isCollected=True isUsed=False"),
              std::string::npos)
        << expected.output;
}
