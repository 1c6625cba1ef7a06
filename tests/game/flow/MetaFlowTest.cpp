// The daily reward and the prize wheel through the real scenes, with scripted presses: the reward screen stands
// between the board's start and play on a due day, and the wheel opens from the display's button, spins, pays,
// closes and leaves its button counting down. With a window ($TIERFALL_FLOW_SHOTS names the folder for the
// pictures, else the test's own) the screens are drawn for real and saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "FlowFixture.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Graphics.h"
#include "game/frame/TimeSystem.h"
#include "game/hud/Hud.h"
#include "game/hud/ShopNSpinningWheelUi.h"
#include "game/meta/DailyRewardManager.h"
#include "game/screens/DailyRewardScreen.h"
#include "game/screens/SpinningWheelScreen.h"
#include "support/OffscreenGraphics.h"

namespace flow_test {
namespace {

using Tierfall::CurrencyType;
using TovPackages::TimerUtils::TimeSystem;

class MetaFlow : public FlowFixture {
protected:
    explicit MetaFlow(const GraphicsSetup& graphics = {}) : FlowFixture(graphics) {}

    int Resources(CurrencyType type) const { return Gameplay()->GetPlayerData()->CurrenciesData().GetResources(type); }
    Tierfall::ShopNSpinningWheelUi* WheelButton() const { return Gameplay()->GetHud()->GetShopNSpinningWheelUi(); }

    // Launch day `day` of the calendar, its bundle not yet taken; decided as the scene's start decides, before
    // the board's tutorial step looks.
    void MakeDayDue(int day) {
        // While the loader shows, with the player's files read and the launch counted.
        ASSERT_TRUE(RunUntil([] { return Tierfall::CurrentPlayerData() != nullptr; }, 2.0));
        Frames(2);
        engine::PlayerPrefs::SetInt(TimeSystem::DAY_COUNT_KEY, day);
        Tierfall::DailyRewardPlayerData& calendar = Tierfall::CurrentPlayerData()->DailyRewardData();
        calendar.SetCurrentLoginDay(day);
        calendar.SetDailyRewardFirstTimeShown(true);
        LoadGame();
        ASSERT_TRUE(Gameplay()->GetDailyRewardManager()->ShowDailyReward());
    }
    // The wheel's button offered from board 1 on, and the board's tutorial step run again to show it.
    void OfferWheel() {
        Tierfall::SpinningWheelData wheel = Settings().GameData().SpinningWheelData();
        wheel.activationLevel = 1;
        Settings().GameData().SetSpinningWheelData(wheel);
        Gameplay()->ShowTutorial(true, false);
        ASSERT_TRUE(RunUntil([this] { return WheelButton()->Reachable(); }, 2.0));
    }
    Tierfall::SpinningWheelScreen* OpenWheel() {
        Click(WheelButton()->_spinningWheelButton);
        EXPECT_TRUE(RunUntilState("SpinningWheelScreenState", 1.0)) << State();
        Frames(20);
        return Stacked<Tierfall::SpinningWheelScreen>();
    }
};

TEST_F(MetaFlow, OnTheDueDayTheRewardScreenComesFirstItsClaimPaysEveryCounterAndPlayStarts) {
    // Day 7 pays coins and both boosters.
    MakeDayDue(7);
    ASSERT_TRUE(RunUntilState("DailyRewardScreenState", 2.0)) << State();
    Frames(20);
    Tierfall::DailyRewardScreen* screen = Stacked<Tierfall::DailyRewardScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(Gameplay()->GetHud()->HasInput()) << "the display stays out of reach under the screen";
    EXPECT_EQ(screen->Item(6)->DayNumber(), 7);
    EXPECT_FALSE(screen->Item(6)->Collected());
    EXPECT_TRUE(screen->Item(5)->Collected());

    const int coins = Resources(CurrencyType::Coins);
    const int b1 = Resources(CurrencyType::Booster1);
    const int b2 = Resources(CurrencyType::Booster2);
    Click(screen->_buttonClaim);
    ASSERT_TRUE(RunUntilState("TutorialLevelState", 1.0)) << State();
    EXPECT_EQ(Stacked<Tierfall::DailyRewardScreen>(), nullptr);
    // The bundle lands with its icons: 200 coins and one of each booster.
    ASSERT_TRUE(RunUntil([&] { return Resources(CurrencyType::Coins) >= coins + 200; }, 4.0));
    EXPECT_EQ(Resources(CurrencyType::Booster1), b1 + 1);
    EXPECT_EQ(Resources(CurrencyType::Booster2), b2 + 1);
    EnterPlay();
    EXPECT_FALSE(Gameplay()->GetDailyRewardManager()->ShowDailyReward());
}

TEST_F(MetaFlow, TheWheelOpensFromTheDisplaySpinsPaysClosesAndItsButtonCountsDown) {
    PlayFirstBoard();
    OfferWheel();
    EXPECT_TRUE(WheelButton()->Attention()) << "a free spin waits";

    // Closed without a spin: the cooldown stays as it was (none).
    Tierfall::SpinningWheelScreen* screen = OpenWheel();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->SpinOffered());
    Click(screen->_cancelButton);
    ASSERT_TRUE(RunUntilState("GameplayState", 1.0)) << State();
    EXPECT_FALSE(WheelButton()->CooldownRunning());

    screen = OpenWheel();
    ASSERT_NE(screen, nullptr);
    const int coins = Resources(CurrencyType::Coins), b1 = Resources(CurrencyType::Booster1),
              b2 = Resources(CurrencyType::Booster2);
    Click(screen->_spinButton);
    ASSERT_TRUE(screen->Spinning());
    ASSERT_TRUE(RunUntilState("GameplayState", 12.0)) << "the wheel never closed";
    const int gained = Resources(CurrencyType::Coins) - coins + Resources(CurrencyType::Booster1) - b1 +
                       Resources(CurrencyType::Booster2) - b2;
    EXPECT_GT(gained, 0) << "nothing paid";
    ASSERT_TRUE(WheelButton()->CooldownRunning()) << "a paid spin restarts the cooldown";
    const double left = std::chrono::duration<double>(WheelButton()->CountdownEndDate() - Tierfall::TimeUtils::Now()).count();
    EXPECT_NEAR(left, Settings().GameData().SpinningWheelData().openTimeSeconds, 5.0);
    EXPECT_FALSE(WheelButton()->Attention());
    Frames(70);
    EXPECT_NE(WheelButton()->_spinningWheelCountdown->CountdownDisplayValue(), "") << "the button shows the countdown";

    // Opened during the cooldown: no spin on offer, and closing leaves the end date alone.
    const auto end = WheelButton()->CountdownEndDate();
    screen = OpenWheel();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->SpinOffered());
    Click(screen->_cancelButton);
    ASSERT_TRUE(RunUntilState("GameplayState", 1.0)) << State();
    EXPECT_EQ(WheelButton()->CountdownEndDate(), end);
}

// The same screens drawn in a window, for looking at them.
class MetaScreensShots : public MetaFlow {
protected:
    MetaScreensShots() : MetaFlow([](engine::World& w) {
        std::string why;
        return testing_support::InstallOffscreenGraphics(w, 540, 960, why) != nullptr;
    }) {}
    void SetUp() override {
        if (!HasGraphics()) GTEST_SKIP() << "no display for OpenGL; run under xvfb-run to draw for real";
    }
    std::vector<glm::u8vec4> Shot(const char* name) {
        const char* dir = std::getenv("TIERFALL_FLOW_SHOTS");
        const std::string path = (dir && *dir ? std::string(dir) : data.Path()) + "/" + name;
        engine::Graphics* graphics = world->GetModule<engine::Graphics>();
        EXPECT_TRUE(graphics->SaveScreenshot(path)) << path;
        std::vector<glm::u8vec4> pixels;
        EXPECT_TRUE(graphics->ReadPixels(nullptr, {0, 0, 540, 960}, pixels));
        return pixels;
    }
    static double ChangedShare(const std::vector<glm::u8vec4>& a, const std::vector<glm::u8vec4>& b) {
        if (a.size() != b.size() || a.empty()) return 0.0;
        size_t changed = 0;
        for (size_t i = 0; i < a.size(); ++i)
            if (glm::any(glm::greaterThan(glm::abs(glm::ivec4(a[i]) - glm::ivec4(b[i])), glm::ivec4(24)))) ++changed;
        return static_cast<double>(changed) / static_cast<double>(a.size());
    }
};

TEST_F(MetaScreensShots, DailyRewardWheelMidSpinAfterAWinAndTheCountdown) {
    MakeDayDue(3);
    ASSERT_TRUE(RunUntilState("DailyRewardScreenState", 2.0)) << State();
    Frames(20);
    const std::vector<glm::u8vec4> daily = Shot("daily-reward.png");
    Click(Stacked<Tierfall::DailyRewardScreen>()->_buttonClaim);
    EnterPlay();
    OfferWheel();
    const std::vector<glm::u8vec4> board = Shot("hud-wheel-button.png");
    EXPECT_GT(ChangedShare(daily, board), 0.05) << "the daily reward screen is not drawn";
    // A short spin keeps the windowed test quick.
    Tierfall::SpinningWheelData data = Settings().GameData().SpinningWheelData();
    data.animData.duration = 1.2f;
    Tierfall::SpinningWheelScreen* wheel = UiPackage::UiSystem::GetScreen<Tierfall::SpinningWheelScreen>();
    wheel->InitData(nullptr, data);
    Tierfall::SpinningWheelScreen* screen = OpenWheel();
    ASSERT_NE(screen, nullptr);
    Click(screen->_spinButton);
    Seconds(0.5);
    const std::vector<glm::u8vec4> spinning = Shot("wheel-mid-spin.png");
    EXPECT_GT(ChangedShare(spinning, board), 0.05) << "the wheel's screen is not drawn";
    ASSERT_TRUE(RunUntil([&] { return !screen->Spinning(); }, 3.0));
    Frames(4);
    // The wheel has turned on between the two pictures.
    EXPECT_GT(ChangedShare(Shot("wheel-won.png"), spinning), 0.01);
    ASSERT_TRUE(RunUntilState("GameplayState", 4.0)) << State();
    Frames(30);
    Shot("hud-wheel-countdown.png");
}

}  // namespace
}  // namespace flow_test
