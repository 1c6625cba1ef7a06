// The shop's rules without its screen: the price, the prizes of a purchase and their shuffle, the skins in use,
// and the wheel's draw and stop angle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "engine/core/GameObject.h"
#include "game/data/ShopData.h"
#include "game/data/ShopSkinsData.h"
#include "game/meta/ShopSystem.h"
#include "game/screens/ShopScreen.h"
#include "game/screens/ShopSpinningWheel.h"
#include "support/EngineFixture.h"

namespace {

using Tierfall::CategoryData;
using Tierfall::ShopSkin;
using Tierfall::ShopSkinsData;
using Tierfall::ShopSkinType;
using Tierfall::ShopSpinningReward;
using Tierfall::ShopSpinningWheel;
using Tierfall::ShopSystem;

// Defaults to a ball skin that has to be bought, the case most tests need. The name follows from
// the id.
ShopSkin Skin(int id, ShopSkinType type = ShopSkinType::Ball, bool atStart = false) {
    ShopSkin skin;
    skin.id = id;
    skin.skinType = type;
    skin.unlockAtStart = atStart;
    skin.name = "Skin" + std::to_string(id);
    return skin;
}

CategoryData Category(int id, int cost, std::vector<ShopSkin> skins) {
    CategoryData category;
    category.id = id;
    category.cost = cost;
    category.skins = std::move(skins);
    return category;
}

TEST(ShopCategory, PriceGrowsWithSkinsBoughtButNotWithSkinsGivenAtStart) {
    const CategoryData balls = Category(1, 50, {Skin(1, ShopSkinType::Ball, true), Skin(2), Skin(3), Skin(4), Skin(5)});
    // The price is the cost times one more than the number of skins bought, where skins given at
    // start do not count as bought. With all five owned, four are bought and the price is 50 × 5 =
    // 250, even though none is left. Skins left are those not owned, less a start skin: owning 2
    // and 3 leaves 4 and 5 to buy plus the start skin, which gives 3.
    const struct {
        std::vector<int> owned;
        int price, left;
    } cases[] = {
        {{1}, 50, 4},
        {{1, 2}, 100, 3},
        {{1, 2, 3}, 150, 2},  // two bought: 50 × 3
        {{2, 3}, 150, 3},     // the start skin lost: still two bought, one more to buy
        {{1, 2, 3, 4, 5}, 250, 0},
    };
    for (const auto& c : cases) {
        ShopSkinsData owned;
        // Added as owned but not in use, since price and remaining skins depend on ownership
        // alone.
        for (int id : c.owned) owned.AddBallSkin(id, false);
        EXPECT_EQ(balls.Price(owned), c.price) << c.owned.size() << " owned";
        EXPECT_EQ(balls.NumSkinsLeft(owned), c.left) << c.owned.size() << " owned";
    }
}

TEST(ShopPrizes, CoinPrizesFollowTheAlternatingShares) {
    // Two series are interleaved: shares of 0.4, 0.6, 0.8 and 1.0 rise at the even indices, while
    // 1.5, 1.3, 1.1 and 0.9 fall at the odd ones. The first prize for 100 is expected as 39, not
    // 40, so this also pins how the amount is turned into a whole number; for 1000 the same share
    // gives 400.
    EXPECT_EQ(ShopSystem::CoinPrizes(100, 8), (std::vector<int32_t>{39, 150, 60, 130, 80, 110, 100, 90}));
    EXPECT_EQ(ShopSystem::CoinPrizes(1000, 8), (std::vector<int32_t>{400, 1500, 600, 1300, 800, 1100, 1000, 900}));
    EXPECT_TRUE(ShopSystem::CoinPrizes(100, 0).empty());
}

TEST(ShopPrizes, ShuffleIsAPermutation) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        std::vector<ShopSpinningReward> rewards;
        // The eight values are all different, so after sorting, a lost or doubled reward would
        // show.
        for (int i = 0; i < 8; ++i) rewards.push_back({ShopSpinningReward::COINS, i * 10, std::nullopt});
        std::mt19937_64 random(seed);
        ShopSystem::Shuffle(rewards, random);
        std::vector<int> values;
        for (const auto& r : rewards) values.push_back(r.value);
        std::sort(values.begin(), values.end());
        EXPECT_EQ(values, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70})) << "seed " << seed;
    }
}

class ShopSystemTest : public testing_support::EngineFixture {
protected:
    // Both categories contain a skin with id 1, one a ball and one a background, so code that
    // looked at the id without the kind would mix them up. The fixed seed makes the shuffle
    // repeatable.
    ShopSystemTest() {
        Tierfall::ShopData data;
        data.categories.push_back(Category(1, 100, {Skin(1, ShopSkinType::Ball, true), Skin(2), Skin(3), Skin(4)}));
        data.categories.push_back(
            Category(2, 150, {Skin(1, ShopSkinType::Background, true), Skin(21, ShopSkinType::Background)}));
        engine::GameObject* go = engine::GameObject::Create("ShopSystem");
        // Data, skins and seed are set while the object is inactive, so the shop has them when it
        // is activated.
        go->SetActive(false);
        shop = go->AddComponent<ShopSystem>();
        shop->SetShopData(data);
        shop->SetSkinsData(&skins);
        shop->SetRandomSeed(5);
        go->SetActive(true);
    }
    // The shop is given the address of this object. The tests fill it first and then call
    // Initialize, which settles the skin in use from what is owned.
    ShopSkinsData skins;
    ShopSystem* shop = nullptr;
};

TEST_F(ShopSystemTest, APurchaseGivesEachSkinNotOwnedASliceAndCoinsOnTheRest) {
    skins.AddBallSkin(1, true);
    shop->Initialize();
    // No wallet: nothing is debited, the prizes are built all the same (a video pays then).
    const Tierfall::ShopPurchase purchase = shop->PreparePurchase(8);
    EXPECT_FALSE(purchase.paid);
    EXPECT_EQ(purchase.price, 100);
    // Eight slices: the ball category has four skins, one of them owned, so three slices hold
    // skins and five hold coins.
    ASSERT_EQ(purchase.rewards.size(), 8u);
    std::vector<int> skinIds, coins;
    for (const auto& r : purchase.rewards) {
        if (r.type == ShopSpinningReward::SKIN) {
            ASSERT_TRUE(r.shopSkin.has_value());
            // For a skin prize the value repeats the skin's id, which lets the wheel tests tell
            // prizes apart by value alone.
            EXPECT_EQ(r.shopSkin->id, r.value);
            skinIds.push_back(r.value);
        } else {
            coins.push_back(r.value);
        }
    }
    // The rewards come shuffled, so both lists are sorted before they are compared.
    std::sort(skinIds.begin(), skinIds.end());
    std::sort(coins.begin(), coins.end());
    EXPECT_EQ(skinIds, (std::vector<int>{2, 3, 4}));
    // These are the first five amounts of the series for a price of 100: 39, 150, 60, 130 and 80.
    EXPECT_EQ(coins, (std::vector<int>{39, 60, 80, 130, 150}));
}

TEST_F(ShopSystemTest, SkinsInUseKeepEachKindApartAndFallBackToTheFirstOwned) {
    // No ball skin marked: the first owned one is put in use. The background in use is 21, not the ball's id 1.
    skins.AddBallSkin(1, false);
    skins.AddBallSkin(3, false);
    skins.AddBackgroundSkin(1, false);
    skins.AddBackgroundSkin(21, true);
    shop->Initialize();
    ASSERT_NE(shop->CurrentlyUsedSkin(ShopSkinType::Ball), nullptr);
    EXPECT_EQ(shop->CurrentlyUsedSkin(ShopSkinType::Ball)->id, 1);
    // The fallback is written to the player's skins data, not just returned by the shop.
    EXPECT_TRUE(skins.PiecesSkinData().front().IsUsed);
    ASSERT_NE(shop->CurrentlyUsedSkin(ShopSkinType::Background), nullptr);
    EXPECT_EQ(shop->CurrentlyUsedSkin(ShopSkinType::Background)->id, 21);

    // Putting ball skin 3 in use leaves the background alone.
    EXPECT_TRUE(shop->SelectSkin(Skin(3)));
    EXPECT_EQ(shop->CurrentBallSkinId(), 3);
    EXPECT_EQ(shop->CurrentBackgroundSkinId(), 21);
    EXPECT_FALSE(shop->SelectSkin(Skin(4))) << "a skin not owned cannot be put in use";
    EXPECT_EQ(shop->CurrentBallSkinId(), 3);

    // The reset step marks skin 1 of both kinds.
    skins.ResetBallSkin();
    skins.ResetBackgroundSkin();
    skins.SetSkin(1, true);
    EXPECT_EQ(skins.CurrentBallSkin()->SkinId, 1);
    EXPECT_EQ(skins.CurrentBackgroundSkin()->SkinId, 1);
}

TEST(ShopSpinningWheel, EveryIndexIsDrawnAboutOnceInEight) {
    std::mt19937_64 random(11);
    std::map<int, int> counts;
    const int spins = 8000;
    for (int i = 0; i < spins; ++i) ++counts[ShopSpinningWheel::WeightedDraw(std::vector<int>(8, 10), random)];
    ASSERT_EQ(counts.size(), 8u);
    // With equal weights each slice expects 8000 / 8 = 1000 draws, with a standard deviation of
    // about 30. The margin of 130 is more than four of those, wide enough for chance but narrow
    // enough to catch a slice that is favoured.
    for (const auto& [index, count] : counts) EXPECT_NEAR(count, spins / 8, 130) << "slice " << index;
}

class WheelTest : public testing_support::EngineFixture {
protected:
    WheelTest() {
        engine::GameObject* go = engine::GameObject::Create("Wheel");
        wheel = go->AddComponent<ShopSpinningWheel>();
        for (int i = 0; i < 8; ++i) {
            auto* slice = engine::GameObject::Create("Slice")->AddComponent<Tierfall::ShopSpinningWheelSlice>();
            // Eight slices 45 degrees apart fill the circle, so each one needs its own stop angle.
            slice->SetPlacement(45.0f * static_cast<float>(i), 100.0f);
            wheel->_slices.emplace_back(slice);
        }
    }
    // Distance in degrees from the pin at 0, whichever way round is shorter. fmod keeps the sign,
    // so negative angles are lifted by a turn first: -200 becomes 160, and 350 becomes 10.
    static float UnderPin(float angle) {
        float a = std::fmod(angle, 360.0f);
        if (a < 0.0f) a += 360.0f;
        return std::min(a, 360.0f - a);
    }
    ShopSpinningWheel* wheel = nullptr;
};

TEST_F(WheelTest, TheDrawnSliceStopsUnderThePinFromAnyStartAngle) {
    // The starts cover rest, an angle between slices, a negative one, one just short of a full
    // turn and one many turns on, as earlier spins may leave the wheel.
    for (const float start : {0.0f, 17.5f, -200.0f, 359.9f, 7321.0f})
        for (int i = 0; i < 8; ++i) {
            wheel->DoRotation(start);
            // The slice's angle is read after the wheel has been turned to the start, since the
            // computation works from where the slice stands now.
            const float complete = ShopSpinningWheel::CompleteRotation(start, wheel->Slices()[i]->SliceAngle());
            // Backwards, nine whole turns and up to one more: ten less the drawn slice's angle.
            EXPECT_LE(complete - start, -3240.0f + 1e-3f);
            // Together the two bounds leave one full turn with one end excluded, so a slice has a
            // single stop angle inside it. The small allowance on the other bound is for float
            // rounding.
            EXPECT_GT(complete - start, -3600.0f);
            wheel->DoRotation(complete);
            EXPECT_LT(UnderPin(wheel->Slices()[i]->SliceAngle()), 0.05f) << "start " << start << ", slice " << i;
        }
}

TEST_F(WheelTest, ASpinEndsOnceWithTheDrawnPrizeUnderThePin) {
    wheel->DoRotation(123.0f);
    std::vector<ShopSpinningReward> rewards;
    for (int i = 0; i < 8; ++i) {
        ShopSkin skin = Skin(10 + i);
        // Ids 10 to 17 are unique, so the value reported at the end identifies the slice. Skin
        // prizes are used so that the wait after a skin prize is part of the run.
        rewards.push_back({ShopSpinningReward::SKIN, skin.id, skin});
    }
    int ends = 0;
    int endedWith = -1;
    wheel->OnSpinningWheelEnd.Add([&](const ShopSpinningReward& reward, int32_t price) {
        ++ends;
        endedWith = reward.value;
        EXPECT_EQ(price, 100);
    });
    wheel->Play(nullptr, rewards, 100);
    EXPECT_TRUE(wheel->IsSpinning());
    // Stops halfway to show that the end event is not sent early. The second stretch covers the
    // other half, the pin's return and the wait for a skin prize, with 0.2 s to spare.
    Seconds(ShopSpinningWheel::SPIN_SECONDS * 0.5);
    EXPECT_EQ(ends, 0) << "still turning";
    Seconds(ShopSpinningWheel::SPIN_SECONDS * 0.5 + ShopSpinningWheel::PIN_RETURN_SECONDS +
            ShopSpinningWheel::SKIN_PRIZE_WAIT + 0.2);
    EXPECT_EQ(ends, 1);
    ASSERT_GE(wheel->DrawnIndex(), 0);
    EXPECT_EQ(endedWith, rewards[wheel->DrawnIndex()].value);
    EXPECT_LT(UnderPin(wheel->Slices()[wheel->DrawnIndex()]->SliceAngle()), 0.05f);
    EXPECT_FALSE(wheel->GetGameObject().ActiveSelf()) << "the wheel hides at the end";
}

TEST(ShopScreen, ScrollShowsTheRowOfTheCellInUse) {
    // The grid has three cells in a row, so 10 cells make 4 rows and cell 9 lies in row 3. The
    // position points at the middle of the row and counts from the bottom: 1 - (3 + 0.5) / 4 =
    // 0.125.
    EXPECT_FLOAT_EQ(Tierfall::ShopScreen::ScrollPositionFor(9, 10), 1.0f - 3.5f / 4.0f);
    EXPECT_FLOAT_EQ(Tierfall::ShopScreen::ScrollPositionFor(0, 10), 1.0f - 0.5f / 4.0f);
    EXPECT_FLOAT_EQ(Tierfall::ShopScreen::ScrollPositionFor(2, 3), 0.5f);
    EXPECT_FLOAT_EQ(Tierfall::ShopScreen::ScrollPositionFor(0, 0), 0.5f) << "an empty grid counts one row";
}

}  // namespace
