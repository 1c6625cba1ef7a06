/*
 * Drives a small persistent object through its life on disk: Init loads the file or creates it,
 * setters mark the object dirty, and frames run the save delay until the file is written.
 * ForceSave, ForceLoad and Reset act outside that timer. The fixture registers a
 * PersistenceDataSystem, which ticks the objects that have gone through Init, and provides a data
 * folder of its own. Tests judge the result by the exact file text, the dirty flag, the counters
 * and the log.
 */
#include "game/data/PersistenceData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "game/data/PersistenceDataSystem.h"
#include "game/frame/ServiceLocator.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace Tierfall;
using engine::LogCapture;
using engine::LogLevel;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// Its values tell where they came from: level 0 and "memory" are the initial members, level 1 and
// "fresh" come from InternalReset, and other values come from a file or a setter.
class SampleData : public PersistenceDataOf<SampleData> {
public:
    std::string DataPath() const override { return "sample_data.json"; }

    int Level() const { return _level; }
    const std::string& Name() const { return _name; }
    // Marks the object dirty even when the value is unchanged, so a call is enough to make a save
    // due.
    void SetLevel(int level) {
        _level = level;
        SetDirty();
    }
    void SetName(std::string name) {
        _name = std::move(name);
        SetDirty();
    }

    // The names and their order here decide the JSON text, so DEFAULTS and the other expected
    // texts must change along with them. The counters below are left out and never reach the file.
    template <class V>
    void Fields(V& v) {
        v("_level", _level);
        v("_name", _name);
        v("_pos", _pos);
    }

    int inits = 0;
    int resets = 0;
    int updates = 0;

protected:
    void InternalInit() override { ++inits; }
    void InternalReset() override {
        ++resets;
        _level = 1;
        _name = "fresh";
        _pos = {};
        SetDirty();
    }
    void InternalUpdate() override { ++updates; }

private:
    int _level = 0;
    std::string _name = "memory";
    glm::vec3 _pos{0.0f};
};

constexpr const char* DEFAULTS = R"({"_level":1,"_name":"fresh","_pos":{"x":0.0,"y":0.0,"z":0.0}})";

// Frames of exactly 1/4 s, a registry holding the persistence system, and an empty data folder.
class PersistenceDataTest : public testing_support::EngineFixture {
protected:
    // At 0.25 s a frame, four frames make a second and the usual 5 s delay is 20 frames. A quarter
    // is exact in binary, so timer values can be compared with EXPECT_EQ. The system is registered
    // here so that it exists when a test calls Init.
    PersistenceDataTest() {
        world->SetClock(std::make_unique<engine::FixedClock>(0.25));
        system = Ostrel::ServiceLocator::AddSystem<PersistenceDataSystem>();
        Frames(1);  // the registry's readiness check; systems tick from the next frame
    }
    std::string File() const { return data.File("sample_data.json"); }

    testsupport::ScopedDataFolder data;
    // Not owned here: the pointer is dangling once a test has removed the system from the
    // registry.
    PersistenceDataSystem* system = nullptr;
};

}  // namespace

TEST_F(PersistenceDataTest, FirstStartWritesTheDefaultsAtOnce) {
    SampleData sample;
    sample.Init(5.0f, true);
    EXPECT_EQ(ReadFile(File()), DEFAULTS);
    EXPECT_EQ(sample.resets, 1);
    EXPECT_EQ(sample.inits, 1);
    EXPECT_FALSE(sample.IsDirty());
    ASSERT_EQ(system->PersistenceDatas().size(), 1u);
    Frames(3);
    EXPECT_EQ(sample.updates, 3);
}

TEST_F(PersistenceDataTest, FileLackingMembersKeepsTheInMemoryValuesOfThoseMembers) {
    // _pos has no x or z, _name is absent and _extra is unknown to the object. None of this counts
    // as damage, so nothing is logged or reset.
    WriteFile(File(), R"({"_level":7,"_pos":{"y":2},"_extra":true})");
    SampleData sample;
    LogCapture log;
    sample.Init(5.0f, true);
    EXPECT_EQ(sample.Level(), 7);
    EXPECT_EQ(sample.Name(), "memory");
    EXPECT_EQ(sample.resets, 0);
    EXPECT_EQ(ReadFile(File()), R"({"_level":7,"_pos":{"y":2},"_extra":true})") << "loading does not rewrite";
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PersistenceDataTest, MemberOfTheWrongTypeKeepsItsValueAndIsLogged) {
    WriteFile(File(), R"({"_level":"seven","_name":"kept"})");
    SampleData sample;
    LogCapture log;
    sample.Init(5.0f, true);
    // 0 is the value from memory; a reset would have given 1. One bad member therefore does not
    // discard the good ones.
    EXPECT_EQ(sample.Level(), 0);
    EXPECT_EQ(sample.Name(), "kept");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "sample_data.json:_level has the wrong type"));
    // Repaired once: the file is written back at once, so the next start finds nothing to say.
    EXPECT_EQ(ReadFile(File()), R"({"_level":0,"_name":"kept","_pos":{"x":0.0,"y":0.0,"z":0.0}})");
    LogCapture again;
    // A second object on the same path stands in for the next start of the game.
    SampleData next;
    next.Init(5.0f, true);
    EXPECT_TRUE(again.Lines().empty());
}

TEST_F(PersistenceDataTest, TwoChangesThreeSecondsApartMakeOneWriteFiveSecondsAfterTheFirst) {
    SampleData sample;
    sample.Init(5.0f, true);
    sample.SetLevel(2);
    Frames(12);  // 3 s
    sample.SetName("second");  // rides along, does not postpone
    // 12 + 7 = 19 frames are 4.75 s, one frame short of the delay counted from the first change.
    Frames(7);   // 4.75 s
    EXPECT_EQ(ReadFile(File()), DEFAULTS);
    EXPECT_TRUE(sample.IsDirty());
    Frames(1);   // 5 s
    EXPECT_EQ(ReadFile(File()), R"({"_level":2,"_name":"second","_pos":{"x":0.0,"y":0.0,"z":0.0}})");
    EXPECT_FALSE(sample.IsDirty());
    EXPECT_EQ(sample.TimeSinceLastSave(), 0.0f);

    // No second write for the second change.
    std::filesystem::remove(File());
    // A timer restarted by the second change at 3 s would fire at 8 s. These frames run to 15 s,
    // and since the file was removed, a late write would bring it back.
    Frames(40);
    EXPECT_FALSE(FileExists(File()));
}

TEST_F(PersistenceDataTest, SaveTimeIsGameTime) {
    SampleData sample;
    sample.Init(5.0f, true);
    engine::Time::SetTimeScale(0.5f);
    sample.SetLevel(3);
    // At half speed a frame adds 0.125 s, so 39 frames give 4.875 s and the 40th reaches 5 s.
    Frames(39);  // 4.875 s of game time
    EXPECT_TRUE(sample.IsDirty());
    Frames(1);
    EXPECT_FALSE(sample.IsDirty());
    EXPECT_NE(ReadFile(File()).find("\"_level\":3"), std::string::npos);
}

TEST_F(PersistenceDataTest, ForceSaveWritesEvenWhenCleanAndDropsThePendingSave) {
    SampleData sample;
    sample.Init(5.0f, true);
    // The object is clean at this point, so a file that reappears can only come from ForceSave.
    std::filesystem::remove(File());
    sample.ForceSave();
    EXPECT_EQ(ReadFile(File()), DEFAULTS);

    sample.SetLevel(4);
    // One second into the delay, so a timed save that was not dropped would come 4 s later, well
    // within the 40 frames below.
    Frames(4);
    sample.ForceSave();
    EXPECT_FALSE(sample.IsDirty());
    std::filesystem::remove(File());
    Frames(40);
    EXPECT_FALSE(FileExists(File())) << "the timed save was dropped";
}

TEST_F(PersistenceDataTest, WithoutTheDeviceNothingIsReadOrWrittenButTheTimerRuns) {
    WriteFile(File(), R"({"_level":9})");
    SampleData sample;
    sample.Init(5.0f, false);
    EXPECT_EQ(sample.Level(), 0);
    // Not reading the file is different from finding none: the object keeps its initial members
    // and is not reset to defaults.
    EXPECT_EQ(sample.resets, 0);
    sample.SetLevel(5);
    Frames(10);
    EXPECT_EQ(sample.TimeSinceLastSave(), 2.5f);
    Frames(10);
    // After 20 frames the save counts as done and clears the flag, although the file still holds
    // 9.
    EXPECT_FALSE(sample.IsDirty());
    EXPECT_EQ(sample.TimeSinceLastSave(), 0.0f);
    EXPECT_EQ(ReadFile(File()), R"({"_level":9})");

    // ForceLoad turns the device on and reads over the memory.
    sample.ForceLoad();
    EXPECT_TRUE(sample.UseDevice());
    EXPECT_EQ(sample.Level(), 9);
}

TEST_F(PersistenceDataTest, ResetAndForceLoadFollowTheirFlags) {
    SampleData sample;
    sample.Init(5.0f, true);
    sample.SetLevel(8);
    sample.ForceSave();
    // With false the values in memory are reset but the file is left at 8, which lets ForceLoad
    // bring the old level back.
    sample.Reset(false);
    EXPECT_EQ(sample.Level(), 1);
    EXPECT_NE(ReadFile(File()).find("\"_level\":8"), std::string::npos);
    sample.ForceLoad();
    EXPECT_EQ(sample.Level(), 8);

    // A missing file at ForceLoad changes nothing and writes nothing.
    std::filesystem::remove(File());
    sample.ForceLoad();
    EXPECT_EQ(sample.Level(), 8);
    EXPECT_FALSE(FileExists(File()));
    sample.Reset(true);
    EXPECT_EQ(ReadFile(File()), DEFAULTS);
}

TEST_F(PersistenceDataTest, UnreadableFileIsMovedAsideLoggedAndReplacedByDefaults) {
    // Valid JSON that is not an object, such as the array or the bare string, is handled like text
    // that does not parse.
    const char* texts[] = {"{\"_level\":3", "[1,2]", "", "\"text\""};
    for (const char* text : texts) {
        // Emptied for each text so that exactly one corrupt copy can be found afterwards.
        std::filesystem::remove_all(data.Path());
        std::filesystem::create_directories(data.Path());
        WriteFile(File(), text);
        LogCapture log;
        SampleData sample;
        sample.Init(5.0f, true);
        EXPECT_EQ(ReadFile(File()), DEFAULTS) << text;
        EXPECT_EQ(sample.Level(), 1) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "sample_data.json")) << text;

        std::vector<std::string> copies;
        for (const auto& entry : std::filesystem::directory_iterator(data.Path()))
            if (entry.path().filename().string().rfind("sample_data.json.corrupt-", 0) == 0)
                copies.push_back(entry.path().string());
        ASSERT_EQ(copies.size(), 1u) << text;
        // The copy keeps the player's original bytes, so the data is not lost when defaults take
        // its place.
        EXPECT_EQ(ReadFile(copies[0]), text);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "aside to " + copies[0])) << text;
    }
}

TEST_F(PersistenceDataTest, FailedWriteStaysDirtyAndIsTriedAgainAfterTheSaveDelay) {
    SampleData sample;
    sample.Init(5.0f, true);
    // A non-empty folder where the file should be: the rename over it fails.
    std::filesystem::remove(File());
    std::filesystem::create_directories(File() + "/blocker");
    sample.SetLevel(6);
    LogCapture log;
    // The failed write leaves the object dirty and starts a new delay: after the blocker is gone,
    // 19 frames bring no write and the 20th does.
    sample.ForceSave();
    EXPECT_TRUE(sample.IsDirty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not write"));

    std::filesystem::remove_all(File());
    Frames(19);
    EXPECT_FALSE(FileExists(File()));
    Frames(1);
    EXPECT_NE(ReadFile(File()).find("\"_level\":6"), std::string::npos);
    EXPECT_FALSE(sample.IsDirty());
}

// A file whose corrupt copy's name would be too long to exist: it can never be moved aside.
class LongNamedData : public SampleData {
public:
    // The name is 245 characters long, which fits the usual limit of 255 bytes. Adding ".corrupt-"
    // makes 254, which leaves room for a single character after it.
    std::string DataPath() const override { return std::string(240, 'n') + ".json"; }
};

// A folder that refuses every save fails every save delay for the rest of the run: the first failure is logged,
// then only the 10th, 100th... in a row, and the first save that works again says so.
TEST_F(PersistenceDataTest, RepeatedSaveFailuresAreLoggedOnceThenRarely) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<SampleData>()> make;
        int told;  // of the 25 failures below
    };
    const Case cases[] = {
        {"the rename over the file fails",
         [this] {
             auto sample = std::make_unique<SampleData>();
             // Init runs while the folder still works, so the first failure falls inside the
             // counted loop.
             sample->Init(5.0f, true);
             std::filesystem::remove(File());
             std::filesystem::create_directories(File() + "/blocker");
             return sample;
         },
         3},  // failures 1 to 25: the 1st, 10th and 20th
        {"the unreadable file cannot be moved aside",
         [this] {
             WriteFile(data.File(LongNamedData().DataPath()), "{broken");
             auto sample = std::make_unique<LongNamedData>();
             // Init already fails to move the file aside here. That failure is logged before the
             // capture opens, which is why this case is told one error fewer.
             sample->Init(5.0f, true);
             return std::unique_ptr<SampleData>(std::move(sample));
         },
         2},  // the first failure came with the start; failures 2 to 26: the 10th and 20th
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(data.Path());
        std::filesystem::create_directories(data.Path());
        std::unique_ptr<SampleData> sample = c.make();
        LogCapture log;
        for (int save = 0; save < 25; ++save) {
            // Changes the object before each wait. The 5 s that follow equal the save delay, so
            // each pass makes one attempt, 25 in all.
            sample->SetLevel(save);
            Seconds(5.0);
        }
        EXPECT_EQ(log.CountAtLevel(LogLevel::Error), c.told);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "20 failures in a row"));
        EXPECT_EQ(log.CountAtLevel(LogLevel::Warning), 0);
        EXPECT_TRUE(sample->IsDirty());
    }
    // Once the folder takes saves again, the last change is written and the log says the failures ended.
    std::filesystem::remove_all(data.Path());
    std::filesystem::create_directories(data.Path());
    auto sample = std::make_unique<SampleData>();
    sample->Init(5.0f, true);
    std::filesystem::remove(File());
    std::filesystem::create_directories(File() + "/blocker");
    sample->SetLevel(4);
    Seconds(5.0);
    // Clears the way after exactly one failed attempt. No further change is made, so the next
    // write comes from the object having stayed dirty.
    std::filesystem::remove_all(File());
    LogCapture log;
    Seconds(5.0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "saved again after 1 failed attempt"));
    EXPECT_NE(ReadFile(File()).find("\"_level\":4"), std::string::npos);
}

TEST_F(PersistenceDataTest, ObjectsLeaveTheSystemWhenDestroyedAndSurviveTheSystemGoingFirst) {
    auto first = std::make_unique<SampleData>();
    auto second = std::make_unique<SampleData>();
    first->Init(5.0f, true);
    second->Init(5.0f, true);
    first->Init(5.0f, true);  // listed once all the same
    EXPECT_EQ(system->PersistenceDatas().size(), 2u);
    first.reset();
    ASSERT_EQ(system->PersistenceDatas().size(), 1u);
    Frames(2);
    // Both frames reach the remaining object once each, so removing the first entry did not
    // disturb the second.
    EXPECT_EQ(second->updates, 2);

    Ostrel::ServiceLocator::RemoveSystem<PersistenceDataSystem>();
    Frames(1);
    second.reset();  // must not touch the destroyed system
}

TEST_F(PersistenceDataTest, WithoutThePersistenceSystemInitWarnsAndStillLoads) {
    // Undoes the registration made by the fixture's constructor, so Init finds no system to join;
    // reading and creating the file do not depend on it.
    Ostrel::ServiceLocator::RemoveSystem<PersistenceDataSystem>();
    Frames(1);
    LogCapture log;
    SampleData sample;
    sample.Init(5.0f, true);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No PersistenceDataSystem is registered"));
    EXPECT_EQ(ReadFile(File()), DEFAULTS);
}
