// The local network's ads drawn for real in a hidden window: the splash, the banner under the board, a rewarded
// video with its countdown and the full-screen ad. Each picture must differ from the game without it. The pictures
// go to $TIERFALL_FLOW_SHOTS when it names a folder (for looking at them), otherwise to the test's own folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "ShotFixture.h"
#include "engine/render/Graphics.h"
#include "game/flow/LoseLevelState.h"
#include "game/screens/FailureScreen.h"
#include "game/screens/LevelUpUi.h"

namespace flow_test {
namespace {


Tierfall::LocalAdNetworkConfig ShownLong() {
    Tierfall::LocalAdNetworkConfig ads = QuickAds();
    // Long enough for a countdown to show, short enough to keep the drawn frames few.
    ads.splashSeconds = 2.0f;
    ads.rewardSeconds = 3.0f;
    ads.fullScreenSeconds = 3.0f;
    return ads;
}

class AdsScreenshot : public ShotFixture {
protected:
    AdsScreenshot() : ShotFixture(ShownLong()) {}
};

TEST_F(AdsScreenshot, SplashBannerRewardedVideoAndFullScreenAdAreDrawnOverTheGame) {
    ASSERT_TRUE(RunUntil([] { return AdNetwork() && AdNetwork()->Showing().has_value(); }, 3.0));
    Frames(10);
    const std::vector<glm::u8vec4> splash = Shot("ad-splash.png");
    LoadGame();
    EnterPlay();
    Frames(30);
    const std::vector<glm::u8vec4> withBanner = Shot("ad-banner.png");
    EXPECT_GT(ChangedShare(splash, withBanner), 0.3) << "the splash is not drawn";
    AdScreensUi()->HideBanner();
    Frames(2);
    const std::vector<glm::u8vec4> board = Shot("ad-no-banner.png");
    // The strip is 50/320 of the width high: 84 px of 960 at this size.
    EXPECT_GT(ChangedShare(withBanner, board, 0, 80), 0.3) << "the banner is not drawn";
    EXPECT_LT(ChangedShare(withBanner, board, 90, kHeight), 0.01) << "the banner reaches above its strip";
    Tierfall::PlatformManager::instance()->ShowBanner();

    Pieces()->GameOver();
    ASSERT_TRUE(RunUntil([this] { return Stacked<Tierfall::FailureScreen>() != nullptr; }, 10.0));
    Frames(40);
    Stacked<Tierfall::FailureScreen>()->_rvButton->Button()->OnClick().Invoke();
    Frames(60);
    ASSERT_EQ(AdNetwork()->Showing(), Tierfall::AdViews::Kind::Rewarded);
    EXPECT_GT(ChangedShare(Shot("ad-rewarded.png"), board), 0.3) << "the rewarded video is not drawn";
    CloseAdWhenItHasPaid();
    ASSERT_TRUE(RunUntilState("GameplayState", 2.0)) << State();

    Gameplay()->OnLevelUp();
    Frames(1);
    Tierfall::LevelUpUi* levelUp = Stacked<Tierfall::LevelUpUi>();
    ASSERT_NE(levelUp, nullptr);
    levelUp->Init(3, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return levelUp->ContinueButtonEnabled(); }, 10.0));
    Click(levelUp->_continueButton);
    Frames(30);
    ASSERT_EQ(AdNetwork()->Showing(), Tierfall::AdViews::Kind::FullScreen);
    EXPECT_GT(ChangedShare(Shot("ad-fullscreen.png"), board), 0.3) << "the full-screen ad is not drawn";
}

}  // namespace
}  // namespace flow_test
