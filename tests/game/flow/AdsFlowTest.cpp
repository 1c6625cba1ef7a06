// Ads through the real scenes on the local network and the game clock: the splash before the game, the banner
// under the board, the revive's rewarded video, the level-up's full-screen ad, and a network that never fills.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "game/flow/LoseLevelState.h"
#include "game/screens/FailureScreen.h"
#include "game/screens/LevelUpUi.h"

namespace flow_test {
namespace {

using Tierfall::AdViews;

class AdsFlow : public FlowFixture {
protected:
    // The ad settings go up to the flow fixture through the constructor, which lets a derived
    // fixture swap in another network without touching the tests' steps.
    explicit AdsFlow(const Tierfall::LocalAdNetworkConfig& ads = QuickAds()) : FlowFixture({}, ads) {}

    // Null while the scene has no such object, so wait for LoseLevelState before using the result,
    // as LoseWithBalls does.
    Tierfall::LoseLevelState* Lose() const {
        engine::GameObject* go = engine::GameObject::Find("LoseLevelState");
        return go ? go->GetComponent<Tierfall::LoseLevelState>() : nullptr;
    }
    // A board lost with a few balls on it, and its failure screen up.
    void LoseWithBalls() {
        PlayFirstBoard();
        for (int i = 0; i < 3; ++i) PlaceBall(1 + i, -1.0f + static_cast<float>(i), 0.2f);
        Frames(20);
        // Ends the game directly instead of overfilling the board. The state is entered before its
        // failure screen opens, hence the two separate waits.
        Pieces()->GameOver();
        ASSERT_TRUE(RunUntilState("LoseLevelState", 1.0)) << State();
        ASSERT_TRUE(RunUntil([this] { return Lose()->FailScreenOpen(); }, 10.0));
        ASSERT_NE(Stacked<Tierfall::FailureScreen>(), nullptr);
    }
    // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
    void PressRevive() {
        Tierfall::FailureScreen* screen = Stacked<Tierfall::FailureScreen>();
        ASSERT_TRUE(screen && screen->_rvButton.Get());
        screen->_rvButton->Button()->OnClick().Invoke();
    }
};

TEST_F(AdsFlow, TheSplashHoldsTheGameBackThenTheBannerStandsUnderTheBoard) {
    Tierfall::PlatformManager* platform = Tierfall::PlatformManager::instance();
    ASSERT_NE(platform, nullptr);
    // Polled from the first frames, when the network may not exist yet, hence the null check. This
    // has to come before LoadGame, which returns only after the splash is gone.
    ASSERT_TRUE(RunUntil([] { return AdNetwork() && AdNetwork()->Showing() == AdViews::Kind::Splash; }, 3.0));
    EXPECT_TRUE(AdScreensUi()->FullWindowShown());
    EXPECT_FALSE(platform->sdkInit) << "the loading screen waits for the splash";
    LoadGame();
    EXPECT_TRUE(platform->sdkInit);
    EXPECT_FALSE(AdNetwork()->Showing()) << "the splash closed by itself";
    EXPECT_FALSE(AdScreensUi()->FullWindowShown());
    ASSERT_TRUE(AdScreensUi()->BannerVisible()) << "the main scene asks for the banner";
    EXPECT_TRUE(AdNetwork()->BannerShown());
}

TEST_F(AdsFlow, ReviveComesWhenTheRewardedVideoHasPaidOnTheGameClock) {
    LoseWithBalls();
    // Kept to compare identity: a revive leaves the same Level in place, while a restart brings
    // another one.
    Tierfall::Level* lost = Board();
    PressRevive();
    Frames(1);
    ASSERT_EQ(AdNetwork()->Showing(), AdViews::Kind::Rewarded);
    ASSERT_TRUE(AdScreensUi()->FullWindowShown());
    // Taken one frame after the press, with the video already up. The 0.05 s tolerance below is
    // three frames at 60 Hz.
    const double shownAt = engine::Time::CurrentTime();
    // Has to stay shorter than QuickAds().rewardSeconds, or the reward would arrive before the
    // state is checked.
    Seconds(0.5);
    EXPECT_EQ(State(), "LoseLevelState") << "no revive before the video has paid";
    ASSERT_TRUE(RunUntil([] { return AdNetwork()->ShowingCountdownDone(); }, 5.0));
    EXPECT_NEAR(engine::Time::CurrentTime() - shownAt, QuickAds().rewardSeconds, 0.05);
    // The reward arrives at the end of the countdown: the board is revived under the video, which stays up, taking
    // every tap, until the player closes it.
    ASSERT_TRUE(RunUntilState("GameplayState", 1.0)) << State();
    EXPECT_EQ(Board(), lost) << "revived, not restarted";
    Frames(30);
    EXPECT_TRUE(AdScreensUi()->FullWindowShown());
    AdScreensUi()->PressClose();
    Frames(1);
    EXPECT_FALSE(AdScreensUi()->FullWindowShown());
    EXPECT_EQ(State(), "GameplayState");
    EXPECT_TRUE(RunUntil([] { return Tierfall::PlatformManager::instance()->IsRewardedVideoAvailable(); }, 1.0))
        << "the next video is loaded after the close";
}

TEST_F(AdsFlow, AVideoClosedEarlyDeclinesTheRevive) {
    LoseWithBalls();
    Tierfall::Level* lost = Board();
    PressRevive();
    Frames(1);
    ASSERT_EQ(AdNetwork()->Showing(), AdViews::Kind::Rewarded);
    Seconds(0.5);
    // Closed before the countdown is done, so no reward is paid and the flow must treat the answer
    // as a no.
    AdScreensUi()->PressClose();
    Frames(2);
    EXPECT_NE(State(), "LoseLevelState");
    EXPECT_EQ(Stacked<Tierfall::FailureScreen>(), nullptr);
    EXPECT_NE(Board(), lost) << "the default lose flow starts over";
}

TEST_F(AdsFlow, TheLevelUpContinueShowsTheFullScreenAdFromLevelThree) {
    PlayFirstBoard();
    for (const int level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        // Continue normally leads back to play; this covers a round that starts in some other
        // state.
        if (State() != "GameplayState") EnterPlay();
        Gameplay()->OnLevelUp();
        Frames(1);
        Tierfall::LevelUpUi* screen = Stacked<Tierfall::LevelUpUi>();
        ASSERT_NE(screen, nullptr);
        // Sets the level on the screen that is already open, so the ad rule is tried for 1, 2 and
        // 3 without earning those levels.
        screen->Init(level, 0, 0);
        ASSERT_TRUE(RunUntil([&] { return screen->ContinueButtonEnabled(); }, 10.0));
        Click(screen->_continueButton);
        Frames(1);
        // With nothing showing the comparison is false, which is the expected result for levels 1
        // and 2; level 3 gives true on both sides.
        EXPECT_EQ(AdNetwork()->Showing() == AdViews::Kind::FullScreen, level > 2);
    }
    // The ad from level 3 is still up after the loop, and its countdown has to end before the
    // close.
    ASSERT_TRUE(RunUntil([] { return AdNetwork()->ShowingCountdownDone(); }, 3.0));
    AdScreensUi()->PressClose();
    EXPECT_FALSE(AdNetwork()->Showing());
}

// The quick timings with a fill rate of 0, so no request gets an ad.
Tierfall::LocalAdNetworkConfig NoFill() {
    Tierfall::LocalAdNetworkConfig ads = QuickAds();
    ads.fillRate = 0.0f;
    return ads;
}

class AdsFlowNoFill : public AdsFlow {
protected:
    AdsFlowNoFill() : AdsFlow(NoFill()) {}
};

TEST_F(AdsFlowNoFill, WithNothingToShowTheGameStartsAndAFailedReviveCountsAsDeclining) {
    LoseWithBalls();  // the splash found no ad: the game came in all the same
    EXPECT_FALSE(AdScreensUi()->BannerVisible());
    Tierfall::Level* lost = Board();
    PressRevive();
    Frames(2);
    EXPECT_FALSE(AdNetwork()->Showing());
    EXPECT_NE(State(), "LoseLevelState") << "the failure answer is not left pending";
    EXPECT_EQ(Stacked<Tierfall::FailureScreen>(), nullptr);
    EXPECT_NE(Board(), lost);
    // The new board must be playable: the game over of the lost one may not carry over.
    EnterPlay();
    EXPECT_FALSE(Gameplay()->IsGameOver());
}

}  // namespace
}  // namespace flow_test
