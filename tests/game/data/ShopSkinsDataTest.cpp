#include "game/data/ShopSkinsData.h"

#include <gtest/gtest.h>

using namespace Tierfall;

TEST(ShopSkinsData, OwnedAndUsedSkinsFollowTheirRules) {
    ShopSkinsData skins;
    skins.AddSkin(1, ShopSkinType::Ball, false);
    skins.AddSkin(1, ShopSkinType::Background, false);
    skins.AddSkin(3, ShopSkinType::Ball, false);
    // With nothing in use, the current skin of a kind is its first owned one.
    EXPECT_EQ(skins.CurrentBallSkin(), ShopSkinData(1, false));
    EXPECT_EQ(skins.CurrentBackgroundSkin(), ShopSkinData(1, false));

    // One id names a skin of each kind.
    skins.SetSkin(1, true);
    EXPECT_EQ(skins.UsedSkins(), (std::vector<ShopSkinData>{{1, true}, {1, true}}));

    // Adding an owned skin changes nothing, not even its used flag.
    skins.AddSkin(3, ShopSkinType::Ball, true);
    EXPECT_EQ(skins.PiecesSkinData(), (std::vector<ShopSkinData>{{1, true}, {3, false}}));

    skins.ResetBallSkin();
    skins.SetBallSkin(3, true);
    EXPECT_EQ(skins.CurrentBallSkin(), ShopSkinData(3, true));
    EXPECT_EQ(skins.AllSkins(), (std::vector<ShopSkinData>{{1, true}, {1, false}, {3, true}}));
    EXPECT_TRUE(skins.RemoveBallSkin(3));
    EXPECT_FALSE(skins.RemoveBallSkin(3));
    EXPECT_EQ(skins.GetSkin(3), std::nullopt);
}
