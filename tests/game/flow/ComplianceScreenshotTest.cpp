// The real-name check's panels drawn for real over the main scene, as the Chinese distribution starts it: the
// form with a hint, the age-rating notice and the minors' notice. The pictures go to $TIERFALL_FLOW_SHOTS when
// it names a folder, otherwise to the test's own folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "ShotFixture.h"
#include "engine/render/Graphics.h"
#include "engine/io/PlayerPrefs.h"
#include "game/data/Strings.h"
#include "game/platform/compliance/IdentityVerify.h"
#include "game/scenes/MainScene.h"
#include "game/screens/AntiAddictionBehaviour.h"
#include "game/screens/ComplianceScreens.h"

namespace flow_test {
namespace {


class ComplianceScreenshot : public ShotFixture {
protected:
    ComplianceScreenshot() {
        _language = Tierfall::Strings::Language();
        Tierfall::Strings::SetLanguage(Tierfall::Strings::CHINESE);
        engine::PlayerPrefs::Reload();
        Tierfall::MainSceneOptions options;
        options.complianceCheck = true;
        Tierfall::SetMainSceneOptions(std::move(options));
        // Configured, never asked: the form's hint here comes from the local check.
        Tierfall::IdentityVerify::SetEndpoint({"https://127.0.0.1:9", "WORD", "0123456789abcdef0123456789abcdef"});
    }
    ~ComplianceScreenshot() override {
        Tierfall::IdentityVerify::SetEndpoint({});
        Tierfall::SetMainSceneOptions({});
        Tierfall::Strings::SetLanguage(_language);
    }


private:
    std::string _language;
};

TEST_F(ComplianceScreenshot, FormRatingAndMinorsNoticeAreDrawnOverTheGame) {
    Tierfall::AntiAddictionBehaviour* check = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        check = world->FindObjectOfType<Tierfall::AntiAddictionBehaviour>();
        return check && check->userInfoUI && check->userInfoUI->IsShown();
    }, 20.0)) << "the main scene did not bring the form";
    LoadGame();
    EXPECT_TRUE(check->Gating());
    // The saved settings chose the language while the game loaded: the Chinese distribution's is Chinese.
    Tierfall::Strings::SetLanguage(Tierfall::Strings::CHINESE);

    Tierfall::UserInfoUI& form = *check->userInfoUI;
    form.userName->SetText("张三");
    form.userId->SetText("11010519491231002");
    form.Commit();
    EXPECT_EQ(form.HintText(), "您输入的信息有误,请重新输入");
    Frames(3);
    const std::vector<glm::u8vec4> formShot = Shot("compliance-form.png");

    form.Age_appropriateBtnClickEvent();
    Frames(3);
    EXPECT_GT(ChangedShare(Shot("compliance-age-rating.png"), formShot), 0.05) << "the age rating is not drawn";
    check->ageAppropriateTips->Close();

    form.Close();
    check->antiAddictionHint->Show({});
    Frames(3);
    EXPECT_GT(ChangedShare(Shot("compliance-minor-notice.png"), formShot), 0.05) << "the notice is not drawn";
}

}  // namespace
}  // namespace flow_test
