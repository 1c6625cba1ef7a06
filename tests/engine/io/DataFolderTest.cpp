#include "engine/io/DataFolder.h"

#include <gtest/gtest.h>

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
        if (const char* old = std::getenv(name)) _old = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old) setenv(_name, _old->c_str(), 1);
        else unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

}  // namespace

TEST(DataFolder, FollowsXdgThenHomeAndIsCreatedOnDemand) {
    TempFolder temp;
    {
        ScopedEnv xdg("XDG_DATA_HOME", temp.File("xdg").c_str());
        EXPECT_EQ(DataFolder::DefaultPath(), temp.File("xdg") + "/tierfall");
        EXPECT_FALSE(testsupport::FileExists(temp.File("xdg")));
        EXPECT_EQ(DataFolder::Path(), temp.File("xdg") + "/tierfall");
        EXPECT_TRUE(testsupport::FileExists(temp.File("xdg/tierfall")));
        EXPECT_EQ(DataFolder::File("prefs.json"), temp.File("xdg") + "/tierfall/prefs.json");
    }
    ScopedEnv home("HOME", temp.Path().c_str());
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
    std::filesystem::remove_all("relative-data", ec);

    DataFolder::SetOverride("");
    EXPECT_EQ(DataFolder::Path(), DataFolder::DefaultPath());
}
