// The daily reward's calendar beyond the first cycle, and what a claim pays: plainly after a failed video, once
// however often it is pressed. The screen is the one the game builds, shown without the screen system.
#include "game/meta/DailyRewardManager.h"

#include <gtest/gtest.h>

#include "../hud/HudFixture.h"
#include "engine/io/PlayerPrefs.h"
#include "game/base/Events.h"
#include "game/data/Strings.h"
#include "game/frame/TimeSystem.h"
#include "game/screens/DailyRewardScreen.h"
#include "game/screens/MetaScreensBuilder.h"

namespace {

using Tierfall::Currency;
using Tierfall::CurrencyType;
using Tierfall::DailyRewardManager;
using TovPackages::TimerUtils::TimeSystem;

// Day d pays 10 × d coins, so an amount tells which day was paid. Day 2, at index 1, also carries
// two boosters, which covers a bundle with more than one currency.
Tierfall::DailyRewardData SevenDays() {
    Tierfall::DailyRewardData data;
    data.enabled = true;
    data.numberOfDays = 7;
    data.claimMultiplier = 3;
    for (int d = 1; d <= 7; ++d) data.dailyRewards.push_back({{{CurrencyType::Coins, 10 * d}}});
    data.dailyRewards[1].Currencies.push_back({CurrencyType::Booster1, 2});
    return data;
}

class DailyRewardManagerTest : public testing_support::HudFixture {
protected:
    // The calendar at launch day `dayCount` (its first session), the player due on `loginDay`.
    DailyRewardManager* Launch(int dayCount, int loginDay) {
        // The stored day count and the player's login day are written before the manager's object
        // is activated, so it starts with the calendar the test asks for.
        engine::PlayerPrefs::SetInt(TimeSystem::DAY_COUNT_KEY, dayCount);
        engine::PlayerPrefs::SetInt(TimeSystem::DAILY_SESSION_COUNT_KEY, 1);
        playerData->DailyRewardData().SetCurrentLoginDay(loginDay);
        playerData->DailyRewardData().SetDailyRewardFirstTimeShown(true);
        engine::GameObject* go = engine::GameObject::Create("DailyRewardManager");
        // The object stays inactive while the manager receives its data and its screen, so it does
        // not run half set up.
        go->SetActive(false);
        auto* manager = go->AddComponent<DailyRewardManager>();
        manager->SetData(SevenDays());
        screen = Tierfall::BuildDailyRewardScreen(screens, Tierfall::ScreensConfig{}, manager, 7);
        manager->SetView(screen);
        screen->OnContinueButtonEvent.Add([this] { ++continued; });
        go->SetActive(true);
        screen->GetGameObject().SetActive(true);
        Frames(1);
        return manager;
    }
    int Boosters1() { return playerData->CurrenciesData().GetResources(CurrencyType::Booster1); }

    Tierfall::DailyRewardScreen* screen = nullptr;
    int continued = 0;
};

TEST_F(DailyRewardManagerTest, DayEightOfASevenDayCycleShowsTilesEightToFourteenAndPaysTheFirstBundle) {
    DailyRewardManager* manager = Launch(8, 8);
    ASSERT_TRUE(manager->ShowDailyReward());
    // Day 8 has one full cycle of seven behind it, so the base is 7 and tile i shows day 7 + 1 +
    // i.
    EXPECT_EQ(manager->CycleBaseQuantity(), 7);
    screen->Show(true);
    for (int i = 0; i < 7; ++i) {
        const Tierfall::DailyItem* tile = screen->Item(i);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->DayNumber(), 8 + i);
        EXPECT_FALSE(tile->Collected()) << "day " << 8 + i;
        EXPECT_EQ(tile->_dayNumber->GetText(), Tierfall::Strings::Format("daily.day", {std::to_string(8 + i)}));
    }
    // Day 8 is entry 0 of the second cycle, hence the first day's 10 × 1 coins.
    EXPECT_EQ(screen->Item(0)->_rewardText->GetText(), "10");
    // Day 9 pays entry 1: its last reward is the booster, which the tile's one text shows.
    EXPECT_EQ(screen->Item(1)->_rewardText->GetText(), Tierfall::Strings::Format("daily.amount", {"2"}));

    const int coins = Wallet();
    manager->Collect();
    Frames(2);
    EXPECT_EQ(Wallet(), coins + 10);
    EXPECT_EQ(manager->CurrentLoginDay(), 9);
    // The claim moved the login day to 9 while the launch day is still 8, so nothing more is due.
    EXPECT_FALSE(manager->ShowDailyReward());
}

TEST_F(DailyRewardManagerTest, AFailedVideoPaysThePlainBundleOnceAndASecondClaimPaysNothing) {
    DailyRewardManager* manager = Launch(2, 2);
    ASSERT_TRUE(manager->ShowDailyReward());
    int tracked = 0;
    // Starts as true, so the false expected below can only have come from the event.
    bool rvUsed = true;
    bus->AddListener(Ostrel::MessengerSystem::Callback<Ostrel::TrackDailyRewardEvent>(
        this, "Track", [&](Ostrel::TrackDailyRewardEvent e) {
            ++tracked;
            rvUsed = e.RvUsed;
        }));
    const int coins = Wallet();
    const int boosters = Boosters1();
    // The failed video comes first and is the claim that pays. The two presses after it must
    // change nothing: another plain claim would add more coins, and the late successful video
    // would pay a multiplied bundle.
    manager->OnRVCompleted(false);
    manager->Collect();
    manager->OnRVCompleted(true);
    Frames(2);
    // Day 2 is worth 10 × 2 coins and two boosters, paid once and without the multiplier.
    EXPECT_EQ(Wallet(), coins + 20);
    EXPECT_EQ(Boosters1(), boosters + 2);
    EXPECT_EQ(tracked, 1);
    EXPECT_FALSE(rvUsed);
    EXPECT_EQ(manager->CurrentLoginDay(), 3) << "a later press paid the next day";
    // Every press leaves the screen, paid or not.
    EXPECT_EQ(continued, 3);
    // The claimed day is recorded as day 2, although the login day has moved on to 3.
    EXPECT_TRUE(playerData->DailyRewardData().ContainDay(2));
}

TEST_F(DailyRewardManagerTest, AWatchedVideoMultipliesTheBundleAndLeavesTheCalendarUnchanged) {
    DailyRewardManager* manager = Launch(2, 2);
    const int coins = Wallet();
    manager->OnRVCompleted(true);
    Frames(2);
    // Day 2 gives 20 coins, times the claim multiplier of 3.
    EXPECT_EQ(Wallet(), coins + 60);
    // The configuration is read again after the payment. Had the bundle been multiplied in place,
    // 60 would stand here and a later cycle would start from the wrong amount.
    EXPECT_EQ(manager->GetDailyReward(2)->Currencies.front().Value, 20) << "the configured amount changed";
}

}  // namespace
