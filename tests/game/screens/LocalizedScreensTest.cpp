// Every screen the builders make and the HUD, built in each language with values in their number labels: every
// label, shown or not, holds a text of that language's table.
#include <gtest/gtest.h>

#include <string>

#include "game/data/Strings.h"
#include "game/hud/HudFixture.h"
#include "game/hud/ScoreCounterUi.h"
#include "game/screens/BoardClearedUi.h"
#include "game/screens/FailureScreen.h"
#include "game/screens/LevelUpRVUi.h"
#include "game/screens/LevelUpUi.h"
#include "game/screens/ScreensBuilder.h"
#include "game/screens/SettingsScreen.h"
#include "game/screens/TutorialUi.h"
#include "game/ui/ShownTexts.h"
#include "support/ScopedLanguage.h"

using namespace Tierfall;

namespace {

// The parameter is the language, so the test body runs once for each entry of
// Strings::Languages().
class LocalizedScreens : public testing_support::HudFixture, public ::testing::WithParamInterface<std::string> {
protected:
    // The language is process-wide, so this guard lives as long as the fixture.
    testsupport::ScopedLanguage restore;
};

TEST_P(LocalizedScreens, EveryLabelOfTheHudAndTheScreensIsFromTheLanguagesTable) {
    // Must come before anything is built, so that the labels are made in this language from the
    // start.
    Strings::SetLanguage(GetParam());
    HudParts hud = MakeHud();
    hud.hud->GetScoreCounterUi()->SetScore(12345);
    hud.hud->GetScoreCounterUi()->SetBestScore(2048);
    ScreensConfig config;
    config.Load();
    BuildLevelUpUi(screens, config)->Init(12);
    BuildLevelUpRVUi(screens, config);
    BuildFailureScreen(screens, config)->Init(345, 1234567);
    SettingsScreen* settings = BuildSettingsScreen(screens, config);
    // No button is pressed in this test, so the two callbacks can stay null.
    settings->Init(nullptr, nullptr, playerData.get());
    BuildTutorialUi(screens, config);
    BuildBoardClearedUi(screens, config);
    Frames(2);

    int labels = 0;
    const std::vector<std::string> wrong = testing_support::TextsNotFromTheTable(*world, true, labels);
    EXPECT_TRUE(wrong.empty()) << GetParam() << ": " << ::testing::PrintToString(wrong);
    // An empty list of wrong texts would also come from a walk that found no labels, so their
    // number is checked as well.
    EXPECT_GT(labels, 30) << "the walk found the labels";
    EXPECT_EQ(settings->_languageButton->Text(), Strings::Get("settings.language_name"));
}

INSTANTIATE_TEST_SUITE_P(Languages, LocalizedScreens, ::testing::ValuesIn(Strings::Languages()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and wants them unique. Whatever is not English is called
                             // Chinese, so a third language needs a name of its own here.
                             return info.param == Strings::ENGLISH ? std::string("English") : std::string("Chinese");
                         });

}  // namespace
