// The prize wheel's draw, its spin and its pin, on the wheel the game builds (its own stage, no screen system).
#include "game/screens/SpinningWheelScreen.h"

#include <gtest/gtest.h>

#include <array>

#include "../hud/HudFixture.h"
#include "engine/core/Random.h"
#include "game/frame/TimeSystem.h"
#include "game/screens/MetaScreensBuilder.h"

namespace {

using Tierfall::RewardList;
using Tierfall::SpinningWheelScreen;

RewardList Prize(int weight, std::vector<Tierfall::Currency> currencies) {
    RewardList prize;
    prize.weight = weight;
    prize.Currencies = std::move(currencies);
    return prize;
}

TEST(SpinningWheelDraw, AWeightOfZeroIsNeverDrawnAndWeightsSetTheOdds) {
    engine::Random::InitState(19);
    const std::vector<RewardList> prizes = {Prize(1, {}), Prize(0, {}), Prize(3, {})};
    std::array<int, 3> drawn{};
    for (int i = 0; i < 8000; ++i) ++drawn[static_cast<size_t>(SpinningWheelScreen::WeightedDraw(prizes))];
    EXPECT_EQ(drawn[1], 0);
    const double ratio = static_cast<double>(drawn[2]) / drawn[0];
    EXPECT_GT(ratio, 2.7);
    EXPECT_LT(ratio, 3.3);
    EXPECT_EQ(SpinningWheelScreen::WeightedDraw({Prize(0, {}), Prize(0, {})}), 0) << "all weights 0: the first";
    EXPECT_EQ(SpinningWheelScreen::WeightedDraw({}), -1);
}

class SpinningWheelTest : public testing_support::HudFixture {
protected:
    SpinningWheelTest() {
        Ostrel::ServiceLocator::AddSystem<TovPackages::TimerUtils::TimeSystem>();
        screen = Tierfall::BuildSpinningWheelScreen(screens, Tierfall::ScreensConfig{}, 4);
        screen->GetGameObject().SetActive(true);
        data.enabled = true;
        data.animData.duration = 1.0f;
        data.animData.rotation = 3;
        data.spinningWheelRewards = {Prize(1, {{Tierfall::CurrencyType::Coins, 40}}),
                                     Prize(1, {{Tierfall::CurrencyType::Booster1, 1}}),
                                     Prize(1, {{Tierfall::CurrencyType::Booster1, 1}, {Tierfall::CurrencyType::Booster2, 2}}),
                                     Prize(1, {{Tierfall::CurrencyType::Coins, 90}})};
        Frames(1);
        screen->InitData(bus, data);
    }
    void Open() {
        closed = false;
        screen->Init([this] { closed = true; }, Tierfall::TimeUtils::Now());
    }
    Tierfall::SpinningWheel3d& Wheel() { return *screen->_spinningWheel3d.Get(); }

    SpinningWheelScreen* screen = nullptr;
    Tierfall::SpinningWheelData data;
    bool closed = false;
};

TEST_F(SpinningWheelTest, ASpinTurnsTheGivenWholeTurnsAndStopsTheDrawnSliceUnderThePinFromAnyAngle) {
    for (float start : {0.0f, 37.5f, 180.0f, 359.5f}) {
        engine::Random::InitState(static_cast<uint64_t>(start * 10.0f) + 1);
        Open();
        Wheel().DoRotation(start);
        ASSERT_TRUE(screen->SpinOffered());
        screen->OnSpinButton();
        ASSERT_TRUE(screen->Spinning());
        Seconds(1.2);
        ASSERT_FALSE(screen->Spinning());
        const int winner = screen->RewardWinnerIndex();
        ASSERT_GE(winner, 0);
        const float turned = screen->CompleteRotation() - screen->StartingAngle();
        EXPECT_GT(turned, 3 * 360.0f) << start;
        EXPECT_LE(turned, 4 * 360.0f) << start;
        float under = Wheel().Slices()[static_cast<size_t>(winner)]->SliceAngle();
        if (under > 180.0f) under -= 360.0f;
        EXPECT_NEAR(under, 0.0f, 0.05f) << "start " << start << ", slice " << winner;
        Seconds(1.5);  // the icons and the exit delay
        EXPECT_TRUE(closed);
        EXPECT_TRUE(screen->RewardClaimed());
    }
}

TEST_F(SpinningWheelTest, APrizeOfTwoCurrenciesShowsNoLabelAndPaysBoth) {
    data.spinningWheelRewards = {Prize(0, {{Tierfall::CurrencyType::Coins, 40}}),
                                 Prize(1, {{Tierfall::CurrencyType::Booster1, 1}, {Tierfall::CurrencyType::Booster2, 2}}),
                                 Prize(0, {{Tierfall::CurrencyType::Booster1, 3}}), Prize(0, {{Tierfall::CurrencyType::Coins, 90}})};
    screen->InitData(bus, data);
    Open();
    const auto& slices = Wheel().Slices();
    ASSERT_NE(slices[1]->Reward(), nullptr);
    EXPECT_FALSE(slices[1]->Reward()->LabelShown());
    EXPECT_EQ(slices[1]->Reward()->AmountText(), "");
    EXPECT_TRUE(slices[0]->Reward()->LabelShown());
    EXPECT_EQ(slices[0]->Reward()->AmountText(), "40");
    EXPECT_EQ(slices[2]->Reward()->AmountText(), Tierfall::Strings::Format("wheel.amount", {"3"}));
    auto& wallet = playerData->CurrenciesData();
    const int b1 = wallet.GetResources(Tierfall::CurrencyType::Booster1);
    const int b2 = wallet.GetResources(Tierfall::CurrencyType::Booster2);
    const int coins = Wallet();
    screen->OnSpinButton();
    Seconds(1.5);
    EXPECT_EQ(screen->RewardWinnerIndex(), 1);
    EXPECT_EQ(wallet.GetResources(Tierfall::CurrencyType::Booster1), b1 + 1);
    EXPECT_EQ(wallet.GetResources(Tierfall::CurrencyType::Booster2), b2 + 2);
    EXPECT_EQ(Wallet(), coins);
}

TEST_F(SpinningWheelTest, ThePinReturnsExactlyToItsRestPoseOverHalfASecond) {
    Open();
    Tierfall::SpinningWheel3d& wheel = Wheel();
    engine::Transform& pin = wheel._pin->GetTransform();
    const glm::vec3 restPosition = pin.Position();
    const glm::quat restRotation = pin.Rotation();
    wheel.ReleasePin();
    // Knocked aside by a peg.
    pin.SetPositionAndRotation(restPosition + glm::vec3(0.05f, -0.02f, 0.0f),
                               restRotation * glm::angleAxis(glm::radians(35.0f), glm::vec3(0, 0, 1)));
    wheel.ResetPin();
    Seconds(0.25);
    EXPECT_TRUE(wheel.PinResetting());
    EXPECT_GT(glm::distance(pin.Position(), restPosition), 1e-4f) << "back at once instead of over half a second";
    Seconds(0.3);
    EXPECT_FALSE(wheel.PinResetting());
    EXPECT_EQ(pin.Position(), restPosition);
    EXPECT_EQ(pin.Rotation(), restRotation);
}

}  // namespace
