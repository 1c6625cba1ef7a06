/*
 * Changes the wallet or sends a bus message, lets time run and compares the coin label with the
 * expected number. A change reaches the display over the event bus; the display then counts
 * towards the new balance while a second label shows the gain. The expected numbers build on a
 * starting wallet of 100 coins, and a wait of 2.6 s or more after the last change lets a count
 * finish.
 */
#include "game/hud/CoinsUi.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/base/Currency.h"
#include "game/base/Events.h"
#include "game/hud/HudFixture.h"

using namespace Tierfall;

namespace {

class CoinsUiTest : public testing_support::HudFixture {
protected:
    void SetUp() override {
        hud = MakeHud().hud;
        coins = hud->GetCoinsUi();
        // A fatal failure here keeps the test body from running, so the tests can use coins
        // unchecked.
        ASSERT_NE(coins, nullptr);
    }
    std::string Shown() const { return coins->_coinsLbl->GetText(); }
    // stoi stops at the first character that is no digit, so a grouped "1,000" would read as 1;
    // the numbers read here stay below that.
    int ShownNumber() const { return std::stoi(Shown()); }

    Hud* hud = nullptr;
    CoinsUi* coins = nullptr;
};

TEST_F(CoinsUiTest, CountsUpToAWalletGainAndEndsExactlyOnIt) {
    ASSERT_EQ(Wallet(), 100);
    EXPECT_EQ(Shown(), "100") << "the balance shows at once";
    engine::GameObject& gain = coins->_coinsAmountLbl->GetGameObject();
    EXPECT_FALSE(gain.ActiveSelf());

    playerData->CurrenciesData().AddResources(Currency(CurrencyType::Coins, 57));
    EXPECT_EQ(coins->_coinsAmountLbl->GetText(), "+57");
    Seconds(1.0);
    EXPECT_TRUE(gain.ActiveSelf()) << "the gain shows while counting";
    const int midway = ShownNumber();
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 157);
    Seconds(0.5);
    EXPECT_GE(ShownNumber(), midway) << "counts up, never back";
    Seconds(1.2);
    EXPECT_EQ(Shown(), "157");
    EXPECT_EQ(coins->Coins(), 157);
    EXPECT_FALSE(coins->IsCounting());
    Seconds(0.5);
    EXPECT_FALSE(gain.ActiveSelf()) << "the gain goes away after the count";
}

TEST_F(CoinsUiTest, ASecondGainJumpsToTheFirstTargetAndCountsOnToTheSum) {
    playerData->CurrenciesData().AddResources(Currency(CurrencyType::Coins, 40));
    Seconds(0.5);
    ASSERT_LT(ShownNumber(), 140);
    // This gain comes mid-count: the running count is closed at 100 + 40 = 140 and a new one leads
    // on to 140 + 60 = 200. The gain label shows the new 60 alone, not the 100 of both.
    playerData->CurrenciesData().AddResources(Currency(CurrencyType::Coins, 60));
    EXPECT_EQ(coins->Coins(), 140) << "the first count's target, at once";
    EXPECT_EQ(coins->PossibleCoins(), 200);
    EXPECT_EQ(coins->_coinsAmountLbl->GetText(), "+60");
    Frames(2);
    EXPECT_GE(ShownNumber(), 140);
    Seconds(2.6);
    EXPECT_EQ(Shown(), "200");
    EXPECT_EQ(Wallet(), 200);
}

TEST_F(CoinsUiTest, SpendsCountDownAndALaggingDisplayNeverShowsADebt) {
    ASSERT_TRUE(playerData->CurrenciesData().RemoveResources(Currency(CurrencyType::Coins, 30)));
    Seconds(2.6);
    EXPECT_EQ(Shown(), "70");

    // The wallet only reports spends it could pay, but a display that was set behind it can be asked to
    // remove more than it shows.
    coins->SetCoins(10);
    // Sent straight to the bus, without a spend from the wallet. 10 - 30 would be -20; the count
    // ends at 0 instead.
    bus->Send(Ostrel::RemoveResources(Currency(CurrencyType::Coins, 30), 40));
    Seconds(2.6);
    EXPECT_EQ(Shown(), "0");
}

TEST_F(CoinsUiTest, IgnoresBoostersAndStopsListeningWhileDisabled) {
    playerData->CurrenciesData().AddResources(Currency(CurrencyType::Booster1, 3));
    EXPECT_FALSE(coins->IsCounting());
    EXPECT_EQ(Shown(), "100");

    coins->SetEnabled(false);
    playerData->CurrenciesData().AddResources(Currency(CurrencyType::Coins, 25));
    EXPECT_EQ(Shown(), "100");
    coins->SetEnabled(true);
    EXPECT_EQ(Shown(), "125") << "enabling shows the wallet's balance at once";
    // Enabling twice must not listen twice: one gain counts once.
    coins->SetEnabled(false);
    coins->SetEnabled(true);
    playerData->CurrenciesData().AddResources(Currency(CurrencyType::Coins, 5));
    Seconds(2.6);
    // Two listeners would each add the 5 and end at 135.
    EXPECT_EQ(Shown(), "130");
}

TEST_F(CoinsUiTest, AResetOfThePlayerDataShowsTheNewBalanceAtOnceEvenMidCount) {
    playerData->CurrenciesData().AddResources(Currency(CurrencyType::Coins, 400));
    Seconds(1.0);
    ASSERT_TRUE(coins->IsCounting());
    engine::GameObject& gain = coins->_coinsAmountLbl->GetGameObject();
    ASSERT_TRUE(gain.ActiveSelf());

    // A reset sends no change notice of its own: without the reset notice the counter would go on to 500.
    playerData->ResetData();
    const int wallet = Wallet();
    // If the reset balance were 500 too, the checks below could not tell it from the old count's
    // target.
    ASSERT_NE(wallet, 500);
    EXPECT_EQ(Shown(), std::to_string(wallet)) << "at once, not at the end of a count";
    EXPECT_EQ(coins->Coins(), wallet);
    EXPECT_FALSE(coins->IsCounting());
    // Longer than a full count takes, so an old count still running would have changed the label
    // by now.
    Seconds(3.0);
    EXPECT_EQ(Shown(), std::to_string(wallet)) << "the old count must not come back";
    EXPECT_FALSE(gain.ActiveSelf()) << "the old gain goes away";
}

}  // namespace
