/*
 * Checks the merge tuning as data: the shipped file loads, a chain step finds its entry, and JSON
 * with unknown enum numbers still loads with fallback values.
 */
#include "game/data/MergePieceData.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/data/GameData.h"

namespace {

using Tierfall::MergePieceData;

TEST(MergePieceData, TheShippedTuningLoadsAndStepsPastTheListUseTheLastEntry) {
    Tierfall::GameData gameData;
    ASSERT_TRUE(gameData.Load());
    const MergePieceData& data = gameData.MergeData();
    ASSERT_EQ(data._chainReactionsData.size(), 5u);
    EXPECT_FLOAT_EQ(data.GetChainReactionData(1).explosionForce, 100.0f);
    // Compares addresses: step 9 in a list of five must return a reference to the last entry
    // itself, not an equal copy.
    EXPECT_EQ(&data.GetChainReactionData(9), &data._chainReactionsData.back());
    EXPECT_TRUE(data.GetChainReactionData(5).HasCameraImpulse());
    EXPECT_FALSE(data.GetChainReactionData(1).HasCameraImpulse());
    EXPECT_NEAR(data.mergeAnimCurve.Evaluate(0.5f), 0.5f, 1e-5f);

    // With no entries there is no last one to fall back on, so a default with radius 1 is
    // returned.
    const MergePieceData empty;
    EXPECT_FLOAT_EQ(empty.GetChainReactionData(3).explosionRadius, 1.0f);
}

TEST(MergePieceData, UnknownEnumValuesFallBackWithALogLine) {
    engine::LogCapture log;
    MergePieceData data;
    ASSERT_TRUE(engine::FromJson(R"({"mergeType":7,"_chainReactionsData":[{"mergeFxStep":12}]})", data, "test"));
    EXPECT_EQ(data.mergeType, MergePieceData::MergeType::HEIGHT);
    ASSERT_EQ(data._chainReactionsData.size(), 1u);
    EXPECT_EQ(data._chainReactionsData[0].mergeFxStep, Tierfall::EMergeType::MERGE_1);
    EXPECT_TRUE(log.Contains("unknown mergeType 7"));
    EXPECT_TRUE(log.Contains("unknown mergeFxStep 12"));

    const std::string text = engine::ToJson(data);
    MergePieceData back;
    ASSERT_TRUE(engine::FromJson(text, back, "round trip"));
    // Comparing text with text covers every written field without listing them.
    EXPECT_EQ(engine::ToJson(back), text);
}

}  // namespace
