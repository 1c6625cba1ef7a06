// The language switch in the running game: the settings button moves every shown text to the next language at
// once, saves the choice with no wait, and screens opened later come up in it.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "game/data/Strings.h"
#include "game/screens/FailureScreen.h"
#include "game/screens/SettingsScreen.h"
#include "game/ui/ShownTexts.h"
#include "support/ScopedLanguage.h"

namespace flow_test {
namespace {

using Tierfall::Strings;

class LanguageFlow : public FlowFixture {
protected:
    std::vector<std::string> WrongTexts(bool includeInactive) {
        int labels = 0;
        std::vector<std::string> wrong = testing_support::TextsNotFromTheTable(*world, includeInactive, labels);
        EXPECT_GT(labels, 5);
        return wrong;
    }

    testsupport::ScopedLanguage restore;
    testsupport::ScopedEnv all{"LC_ALL", nullptr}, messages{"LC_MESSAGES", nullptr}, lang{"LANG", "en_US.UTF-8"};
};

TEST_F(LanguageFlow, TheSettingsSwitchChangesEveryShownTextAtOnceAndIsSaved) {
    Strings::SetLanguage(Strings::CHINESE);  // what an earlier run left: the locale decides at the start
    PlayFirstBoard();
    ASSERT_EQ(Strings::Language(), Strings::ENGLISH);
    EXPECT_EQ(WrongTexts(true), std::vector<std::string>()) << "the whole game is built in English";

    Gameplay()->OnSettings();
    Frames(40);
    Tierfall::SettingsScreen* settings = Stacked<Tierfall::SettingsScreen>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->_languageButton->Text(), "English");
    Click(settings->_languageButton);
    EXPECT_EQ(Strings::Language(), Strings::CHINESE);
    EXPECT_EQ(settings->_languageButton->Text(), "中文");
    EXPECT_EQ(WrongTexts(false), std::vector<std::string>()) << "every shown text, the HUD's too, is Chinese";
    EXPECT_NE(testsupport::ReadFile(data.File("settings_data.json")).find(R"("_language":"zh-Hans")"),
              std::string::npos)
        << "saved with no wait";

    Click(settings->_cancelButton);
    ASSERT_TRUE(RunUntilState("GameplayState", 2.0)) << State();
    Pieces()->GameOver();
    ASSERT_TRUE(RunUntil([this] { return Stacked<Tierfall::FailureScreen>() != nullptr; }, 10.0));
    Frames(40);
    EXPECT_EQ(Stacked<Tierfall::FailureScreen>()->_noThanksButton->Text(), "不用了");
    EXPECT_EQ(WrongTexts(false), std::vector<std::string>()) << "a screen hidden during the switch comes up in Chinese";
}

}  // namespace
}  // namespace flow_test
