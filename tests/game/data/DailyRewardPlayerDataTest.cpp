#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/io/Json.h"
#include "game/data/DailyRewardPlayerData.h"

namespace Tierfall {
namespace {

// A damaged file can hold the largest day as the one due; collecting it must not overflow the next day.
TEST(DailyRewardPlayerData, CollectingTheLargestSavedDayKeepsTheDueDayValid) {
    DailyRewardPlayerData data;
    ASSERT_TRUE(engine::FromJson(R"({"_currentLoginDay":2147483647})", data));
    ASSERT_EQ(data.CurrentLoginDay(), std::numeric_limits<int32_t>::max());
    data.AddDailyDay(data.CurrentLoginDay());
    EXPECT_TRUE(data.ContainDay(std::numeric_limits<int32_t>::max()));
    EXPECT_EQ(data.CurrentLoginDay(), std::numeric_limits<int32_t>::max());
}

}  // namespace
}  // namespace Tierfall
