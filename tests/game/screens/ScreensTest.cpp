/*
 * Drives the level-up, failure, settings, tutorial and board-cleared screens the way a player
 * would, by tapping at widget positions and letting time pass. The fixture registers four of them
 * with a UiSystem, and the tests then stack those by type. Ads go to a recording platform that
 * finishes full-screen ads at once but keeps a video's callback until the test answers it. The
 * tutorial and the banner are built by their own tests and shown through their own methods.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/data/Strings.h"
#include "game/hud/HudFixture.h"
#include "game/platform/ads/PlatformManager.h"
#include "game/data/Strings.h"
#include "game/screens/BoardClearedUi.h"
#include "game/screens/FailureScreen.h"
#include "game/screens/LevelUpRVUi.h"
#include "game/screens/LevelUpUi.h"
#include "game/screens/ScreensBuilder.h"
#include "game/screens/SettingsScreen.h"
#include "game/screens/TutorialUi.h"
#include "game/ui/UiSystem.h"
#include "support/TempFolder.h"

using namespace Tierfall;

namespace {

// Counts full-screen ads and holds each rewarded video until the test answers it.
class RecordingPlatform : public PlatformBase {
public:
    int interstitials = 0;
    Completion video;
    // Completes within the call, so a screen that waits for the ad to end goes on immediately.
    void ShowInterstitial(Completion onComplete) override {
        ++interstitials;
        if (onComplete) onComplete(true);
    }
    // Only stores the callback, which leaves the video playing until Answer() ends it either way.
    void ShowRewardedVideo(Completion onComplete) override { video = std::move(onComplete); }
    void Answer(bool completed) {
        ASSERT_TRUE(video) << "no video was asked for";
        // The member is emptied before the callback runs, so a callback that asks for another
        // video can store it here without having it wiped. The explicit nullptr makes sure the
        // moved-from callback reads as empty.
        Completion answer = std::move(video);
        video = nullptr;
        answer(completed);
    }
};

// Keeps raw pointers to the screens and the platform for the tests to look into; the platform
// itself belongs to its manager.
class ScreensTest : public testing_support::HudFixture {
protected:
    void SetUp() override {
        screensConfig.Load();
        levelUp = BuildLevelUpUi(screens, screensConfig);
        levelUpRv = BuildLevelUpRVUi(screens, screensConfig);
        failure = BuildFailureScreen(screens, screensConfig);
        settings = BuildSettingsScreen(screens, screensConfig);
        engine::GameObject* go = engine::GameObject::Create("UiSystem");
        // The object stays inactive while its canvas, parent and screen list are filled in, and is
        // switched on only when they are complete.
        go->SetActive(false);
        auto* system = go->AddComponent<UiPackage::UiSystem>();
        system->_mainCanvas = canvas;
        system->_screensParent = screens;
        // A screen has to be in this list for the tests to stack it by its type.
        for (UiPackage::UiScreen* screen : std::initializer_list<UiPackage::UiScreen*>{levelUp, levelUpRv, failure, settings}) {
            UiPackage::UiScreenEntry entry;
            entry._uisScreen = screen;
            system->_uiScreensEntries.push_back(entry);
        }
        go->SetActive(true);

        engine::GameObject* ads = engine::GameObject::Create("Platform");
        ads->SetActive(false);
        auto* manager = ads->AddComponent<PlatformManager>();
        auto recording = std::make_unique<RecordingPlatform>();
        // The pointer is taken before the move below, which leaves recording empty.
        platform = recording.get();
        manager->SetPlatform(std::move(recording));
        ads->SetActive(true);
        Frames(1);
    }

    // Taps the middle of the widget's rectangle on screen instead of calling its handler, so a
    // widget on a hidden panel does not react, just as for a player.
    void TapOn(const engine::Component& widget) {
        Tap(widget.GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect().Center());
    }

    ScreensConfig screensConfig;
    LevelUpUi* levelUp = nullptr;
    LevelUpRVUi* levelUpRv = nullptr;
    FailureScreen* failure = nullptr;
    SettingsScreen* settings = nullptr;
    RecordingPlatform* platform = nullptr;
};

// Reuses one screen for four levels: 1 and 2 must show no ad, 3 and 7 exactly one.
TEST_F(ScreensTest, LevelUpContinuesOnlyAfterItsWaitAndShowsAnAdFromLevelThree) {
    const struct {
        int level;
        int ads;
    } cases[] = {{1, 0}, {2, 0}, {3, 1}, {7, 1}};
    for (const auto& c : cases) {
        platform->interstitials = 0;
        UiPackage::UiSystem::StackUiScreen<LevelUpUi>();
        int continued = 0;
        // The id is kept so that the handler can be taken off again. It captures a counter local
        // to this pass, and the same screen serves the next level too.
        const int id = levelUp->AddOnContinueButtonEvent([&] { ++continued; });
        levelUp->Init(c.level);
        EXPECT_EQ(levelUp->_levelLbl->GetText(), std::to_string(c.level));
        // Long enough for the screen to come in, yet still inside its wait, so the tap below must
        // do nothing.
        Seconds(0.4);
        TapOn(*levelUp->_continueButton);
        EXPECT_EQ(continued, 0) << "level " << c.level << ": too early";
        Seconds(screensConfig.levelUpWaitTime);
        TapOn(*levelUp->_continueButton);
        EXPECT_EQ(continued, 1) << "level " << c.level;
        EXPECT_EQ(platform->interstitials, c.ads) << "level " << c.level;
        levelUp->RemoveOnContinueButtonEvent(id);
        UiPackage::UiSystem::RemoveUiScreen<LevelUpUi>();
        // Gives the removed screen time to go before the next pass stacks it again.
        Seconds(0.5);
    }
}

TEST_F(ScreensTest, LevelUpRewardVariantRaisesTheRewardOnlyForAFinishedVideo) {
    UiPackage::UiSystem::StackUiScreen<LevelUpRVUi>();
    int continued = 0, rewarded = 0;
    levelUpRv->AddOnContinueButtonEvent([&] { ++continued; });
    levelUpRv->AddOnRVCompleteEvent([&] { ++rewarded; });
    levelUpRv->Init(4, nullptr);
    levelUpRv->Init(4, nullptr);  // a second visit must not answer twice
    TapOn(*levelUpRv->_rvButton);
    // A video closed early earns nothing, but the button has to work again for the second try.
    platform->Answer(false);
    EXPECT_EQ(rewarded, 0);
    TapOn(*levelUpRv->_rvButton);
    platform->Answer(true);
    EXPECT_EQ(rewarded, 1);
    // A finished video raises the reward event alone; continuing stays a separate step for the
    // player.
    EXPECT_EQ(continued, 0);
    // Called directly, which shows that the wait is kept by the method itself and not merely by a
    // button that ignores taps.
    levelUpRv->OnContinueButton();
    EXPECT_EQ(continued, 0) << "still within the wait";
    Seconds(screensConfig.levelUpWaitTime);
    TapOn(*levelUpRv->_continueButton);
    EXPECT_EQ(continued, 1);
}

// Plays three rounds on one stacked screen: a video closed early, a video watched to the end, and
// a plain decline. The counters run on through all of them, ending at two declines and one revive.
TEST_F(ScreensTest, FailureOffersAReviveAndAVideoClosedEarlyCountsAsNoThanks) {
    UiPackage::UiSystem::StackUiScreen<FailureScreen>();
    int declined = 0, revived = 0;
    failure->AddOnContinueButtonEvent([&] { ++declined; });
    failure->AddOnRewardedVideoCompletedEvent([&] { ++revived; });
    failure->Init(345, 9001);
    Seconds(0.4);
    EXPECT_EQ(failure->_scoreLbl->GetText(), "345");
    EXPECT_EQ(failure->_bestScoreLbl->GetText(), Strings::Number(9001));
    EXPECT_EQ(failure->_rvButton->Text(), Strings::Get("failure.revive"));
    EXPECT_EQ(failure->_noThanksButton->Text(), Strings::Get("failure.no_thanks"));

    TapOn(*failure->_rvButton);
    // The tap falls between asking for the video and its answer; counting it would decline and
    // later perhaps revive for the same failure.
    TapOn(*failure->_noThanksButton);
    EXPECT_EQ(declined, 0) << "no decline while the video plays";
    platform->Answer(false);
    EXPECT_EQ(declined, 1);
    EXPECT_EQ(revived, 0);

    // Init again readies the buttons for a new round without stacking the screen anew.
    failure->Init(345, 9001);
    TapOn(*failure->_rvButton);
    platform->Answer(true);
    EXPECT_EQ(revived, 1);
    EXPECT_EQ(declined, 1);

    failure->Init(345, 9001);
    TapOn(*failure->_noThanksButton);
    EXPECT_EQ(declined, 2);
    // Answer() emptied the member in the round before, so it would be set only if this tap had
    // asked for a video.
    EXPECT_FALSE(platform->video) << "declining asks for no video";
}

TEST_F(ScreensTest, SettingsSwitchesAreSavedAndReopeningShowsThemWithTheConfirmationClosed) {
    int cancelled = 0, resets = 0;
    // Opens the screen as each visit does: stack it, Init with the callbacks, then let it come in
    // before tapping.
    auto open = [&] {
        UiPackage::UiSystem::StackUiScreen<SettingsScreen>();
        settings->Init([&] { ++cancelled; }, [&] { ++resets; }, playerData.get());
        Seconds(0.4);
    };
    open();
    EXPECT_TRUE(settings->_soundToggle->IsOn());
    EXPECT_TRUE(settings->_hapticToggle->IsOn());
    TapOn(*settings->_soundToggle);
    EXPECT_FALSE(playerData->SettingsData().SoundActive());
    EXPECT_TRUE(playerData->SettingsData().VibrationActive());
    TapOn(*settings->_hapticToggle);
    TapOn(*settings->_hapticToggle);
    // Three taps take the switch from on to off, on and off again, so each tap must flip the saved
    // value exactly once.
    TapOn(*settings->_hapticToggle);
    EXPECT_FALSE(playerData->SettingsData().VibrationActive());

    TapOn(*settings->_openResetGameButton);
    EXPECT_FALSE(settings->_settingsScreen->ActiveSelf());
    EXPECT_TRUE(settings->_resetGameScreen->ActiveSelf());
    // Taps the place where the close button was, although its panel is now hidden.
    TapOn(*settings->_cancelButton);
    EXPECT_EQ(cancelled, 0) << "the close button is on the hidden panel";
    UiPackage::UiSystem::RemoveUiScreen<SettingsScreen>();
    Seconds(0.5);

    // Lets time pass before the file is read, so the test does not demand a write at the very
    // moment of the tap.
    Seconds(5.5);
    EXPECT_EQ(testsupport::ReadFile(data.File("settings_data.json")), R"({"_vibrationActive":false,"_soundActive":false,"_language":""})");

    open();
    EXPECT_FALSE(settings->_soundToggle->IsOn());
    EXPECT_FALSE(settings->_hapticToggle->IsOn());
    EXPECT_TRUE(settings->_settingsScreen->ActiveSelf());
    EXPECT_FALSE(settings->_resetGameScreen->ActiveSelf());
    // If the second Init added another listener and each one flipped the value, the two flips
    // would cancel out and sound would stay off.
    TapOn(*settings->_soundToggle);
    EXPECT_TRUE(playerData->SettingsData().SoundActive()) << "one listener per switch after two visits";

    TapOn(*settings->_openResetGameButton);
    TapOn(*settings->_resetGameCancelButton);
    EXPECT_TRUE(settings->_settingsScreen->ActiveSelf());
    EXPECT_EQ(resets, 0);
    TapOn(*settings->_openResetGameButton);
    TapOn(*settings->_resetGameButton);
    EXPECT_EQ(resets, 1);
    // Goes back to the main panel first, as the close button cannot be reached from the
    // confirmation.
    TapOn(*settings->_resetGameCancelButton);
    TapOn(*settings->_cancelButton);
    EXPECT_EQ(cancelled, 1);
}

TEST_F(ScreensTest, TutorialHintShowsAndHidesAndItsCalloutLingers) {
    TutorialUi* tutorial = BuildTutorialUi(canvasObject, screensConfig);
    engine::GameObject* target = engine::GameObject::Create("Target");
    Frames(2);
    EXPECT_FALSE(tutorial->IsShown());
    EXPECT_FALSE(tutorial->PointsAtTarget());
    tutorial->ShowTutorial(true, &target->GetTransform());
    Frames(2);
    EXPECT_TRUE(tutorial->IsShown());
    EXPECT_TRUE(tutorial->PointsAtTarget());
    tutorial->ShowTutorial(false);
    Frames(2);
    EXPECT_FALSE(tutorial->IsShown());
    // The hint goes as soon as it is switched off, while the callout at the target stays for
    // CALLOUT_LINGER.
    EXPECT_TRUE(tutorial->PointsAtTarget());
    Seconds(TutorialUi::CALLOUT_LINGER + 0.1);
    EXPECT_FALSE(tutorial->PointsAtTarget());

    // Without a target there is only the drag hint.
    tutorial->ShowTutorial(true);
    Frames(2);
    EXPECT_TRUE(tutorial->IsShown());
    EXPECT_FALSE(tutorial->PointsAtTarget());
}

// Checks the texts for each case first, then the layout. A value of 0 for coins or merges hides
// its line instead of printing a zero.
TEST_F(ScreensTest, LevelUpSaysWhatTheLevelBrings) {
    const struct {
        int level, coins, merges;
    } cases[] = {{2, 20, 75}, {5, 0, 150}, {3, 30, 0}};
    UiPackage::UiSystem::StackUiScreen<LevelUpUi>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        levelUp->Init(c.level, c.coins, c.merges);
        EXPECT_EQ(levelUp->_levelLbl->GetText(), std::to_string(c.level));
        EXPECT_EQ(levelUp->_rewardLbl->GetGameObject().ActiveSelf(), c.coins > 0);
        if (c.coins > 0) {
            EXPECT_EQ(levelUp->_rewardLbl->GetText(), Strings::Format("flow.levelup_coins", {std::to_string(c.coins)}));
        }
        EXPECT_EQ(levelUp->_nextLbl->GetGameObject().ActiveSelf(), c.merges > 0);
        if (c.merges > 0) {
            // The line names the level after this one: for level 2 with 75 merges it is filled
            // with 75 and 3.
            EXPECT_EQ(levelUp->_nextLbl->GetText(),
                      Strings::Format("flow.levelup_next", {std::to_string(c.merges), std::to_string(c.level + 1)}));
        }
    }
    // The lines sit between the medal and the continue button, inside the card.
    Frames(1);
    const auto rect = [](const engine::Component& c) {
        return c.GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    };
    // The level number sits on the medal, so the label's parent gives the medal's rectangle.
    const engine::UiRect medal = rect(*levelUp->_levelLbl->GetTransform().Parent());
    const engine::UiRect reward = rect(*levelUp->_rewardLbl);
    const engine::UiRect next = rect(*levelUp->_nextLbl);
    const engine::UiRect button = rect(*levelUp->_continueButton);
    // Y grows upwards here, so max.y is a top edge: each part's top must lie below the bottom of
    // the part above it.
    EXPECT_LT(reward.max.y, medal.min.y);
    EXPECT_LT(next.max.y, reward.min.y);
    EXPECT_LT(button.max.y, next.min.y);
}

TEST_F(ScreensTest, BoardClearedBannerPopsAndGoesByItself) {
    BoardClearedUi* banner = BuildBoardClearedUi(canvasObject, screensConfig);
    Frames(1);
    EXPECT_FALSE(banner->IsShowing());
    banner->Show();
    EXPECT_TRUE(banner->IsShowing());
    EXPECT_EQ(banner->_label->GetText(), Strings::Get("flow.board_cleared"));
    EXPECT_FALSE(banner->_group->BlocksRaycasts()) << "touches go to the board";
    // Runs just past the pop, when the banner should be fully opaque and back near its normal
    // size.
    Seconds(BoardClearedUi::POP_TIME + 0.05);
    EXPECT_FLOAT_EQ(banner->_group->Alpha(), 1.0f);
    EXPECT_NEAR(banner->_banner->GetTransform().LocalScale().x, 1.0f, 0.05f);
    // The 0.05 seconds of slack from the step above carry over, so this ends a little after the
    // fade.
    Seconds(BoardClearedUi::HOLD_TIME + BoardClearedUi::FADE_TIME);
    EXPECT_FALSE(banner->IsShowing());
    // A second win starts it again.
    banner->Show();
    EXPECT_TRUE(banner->IsShowing());
}

}  // namespace
