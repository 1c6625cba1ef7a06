/*
 * Checks how the saved language, the language shown and the system locale act together when
 * settings are loaded, changed and reset. A test writes a settings file, and Init reads it and
 * switches the language in Strings, which is state shared by the whole process. The saved name and
 * the language shown can differ.
 */
#include "game/data/SettingsData.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/data/Strings.h"
#include "support/EngineFixture.h"
#include "support/ScopedLanguage.h"
#include "support/TempFolder.h"

using namespace Tierfall;
using testsupport::ReadFile;
using testsupport::ScopedEnv;
using testsupport::WriteFile;

namespace {

// With LC_ALL and LC_MESSAGES unset, LANG alone decides the locale; a value of either on the
// machine running the tests would take precedence over it.
class SettingsDataTest : public testing_support::EngineFixture {
protected:
    testsupport::ScopedDataFolder data;
    testsupport::ScopedLanguage restore;
    // A Chinese system: whatever the game shows otherwise comes from the player's choice.
    ScopedEnv all{"LC_ALL", nullptr}, messages{"LC_MESSAGES", nullptr}, lang{"LANG", "zh_CN.UTF-8"};
};

// Files written before the language switch existed have no "_language": the game follows the system locale.
TEST_F(SettingsDataTest, AnOlderFileFollowsTheLocaleAndAChoiceIsSavedAtOnceAndOutlivesAReset) {
    // Vibration is off here, against its default, so the reset below has something visible to turn
    // back on.
    WriteFile(data.File(SettingsData::DATA_PATH), R"({"_vibrationActive":false,"_soundActive":true})");
    {
        SettingsData settings;
        settings.Init(5.0f, true);
        EXPECT_FALSE(settings.VibrationActive());
        EXPECT_EQ(settings.Language(), "");
        // The file holds no choice, so LANG decides, and zh_CN gives Chinese.
        EXPECT_EQ(Strings::Language(), Strings::CHINESE);

        settings.SetLanguage(Strings::ENGLISH);
        EXPECT_EQ(Strings::Language(), Strings::ENGLISH);
        EXPECT_EQ(ReadFile(data.File(SettingsData::DATA_PATH)),
                  R"({"_vibrationActive":false,"_soundActive":true,"_language":"en"})")
            << "saved with no wait";
        // The reset brings vibration back to true but leaves "en" in the file: the language is not
        // among the things it clears.
        settings.Reset(true);
        EXPECT_EQ(ReadFile(data.File(SettingsData::DATA_PATH)),
                  R"({"_vibrationActive":true,"_soundActive":true,"_language":"en"})");
    }
    // Moves the shared language away from English. Otherwise the last check would pass on what was
    // left over, without Init applying the saved choice.
    Strings::SetLanguage(Strings::CHINESE);
    SettingsData again;
    again.Init(5.0f, true);
    EXPECT_EQ(Strings::Language(), Strings::ENGLISH) << "the saved choice wins over the locale at the next start";
}

TEST_F(SettingsDataTest, ASavedLanguageTheGameDoesNotHaveFollowsTheLocale) {
    WriteFile(data.File(SettingsData::DATA_PATH), R"({"_language":"tlh"})");
    // Starting from English means that the Chinese found at the end must come from Init.
    Strings::SetLanguage(Strings::ENGLISH);
    engine::LogCapture log;
    SettingsData settings;
    settings.Init(5.0f, true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no texts in the language \"tlh\""));
    // ShownLanguage gives the language actually used after the fallback, while Language gives the
    // name as saved.
    EXPECT_EQ(settings.ShownLanguage(), Strings::CHINESE);
    EXPECT_EQ(Strings::Language(), Strings::CHINESE);
    EXPECT_EQ(settings.Language(), "tlh") << "kept as the player's file has it";
}

}  // namespace
