#include "game/shooter/ShooterData.h"

#include "engine/io/Json.h"
#include "game/data/LevelData.h"
#include "game/data/ShooterPieceData.h"
#include <gtest/gtest.h>

namespace {

using Tierfall::PieceValue;
using Tierfall::ShooterData;

TEST(ShooterData, TheBagHoldsConsecutiveValuesAndAnIndexOutOfRangeGivesTheFirst) {
    const ShooterData bag = ShooterData::FromLevel(Tierfall::LevelData(10, 4));  // 1024, 2048, 4K, 8K
    ASSERT_EQ(bag.GetNumPieces(), 4);
    struct Case {
        int index;
        int tier;
    };
    for (const Case c : {Case{0, 10}, Case{1, 11}, Case{2, 12}, Case{3, 13}, Case{4, 10}, Case{-1, 10}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(bag.GetShooterPieceData(c.index).GetTierGlobal(), c.tier);
    }
    EXPECT_EQ(bag.GetShooterPieceData(2).PieceValueString(), "4K");
}

TEST(ShooterData, ABagOfNoValuesStillHoldsItsStartValue) {
    const ShooterData bag(PieceValue::CreatePieceValueFromGlobalTier(2), 0);
    EXPECT_EQ(bag.GetNumPieces(), 1);
    EXPECT_EQ(bag.GetRandomShooterPieceData().GetTierGlobal(), 2);
}

TEST(ShooterPieceData, ValuesThatCannotBeUsedFallBackToTheirDefaults) {
    Tierfall::ShooterPieceData data;
    ASSERT_TRUE(engine::FromJson(
        R"({"swipeScreenRelation":0,"_shootSpeed":12.5,"clampXPosition":-2,"keyboardSpeed":0})", data, "test"));
    EXPECT_FLOAT_EQ(data.swipeScreenRelation, 0.5f);
    EXPECT_FLOAT_EQ(data.clampXPosition, 3.5f);
    EXPECT_FLOAT_EQ(data.keyboardSpeed, 7.0f) << "keys that never move the ball";
    EXPECT_EQ(data.StartSpeed(), glm::vec3(0.0f, -12.5f, 0.0f));
    EXPECT_EQ(engine::ToJson(Tierfall::ShooterPieceData()),
              R"({"swipeScreenRelation":0.5,"_shootSpeed":1.0,"clampXPosition":3.5,"keyboardSpeed":7.0})");
}

}  // namespace
