#include "game/data/LevelsProgressionData.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

using namespace Tierfall;
using engine::LogCapture;
using engine::LogLevel;

namespace {

LevelProgressionData Entry(int number, int startTier, int goalTiers, bool repeat, bool incBag = true) {
    LevelProgressionData entry(number, startTier, goalTiers);
    entry.SetRepeat(repeat);
    entry.SetIncBag(incBag);
    return entry;
}

}  // namespace

TEST(LevelsProgressionData, PastTheEndTheRepeatingEntriesCycleFromTheLastStartTier) {
    // Two repeating entries, A (raises the tier, goal 4) and B (keeps it, goal 5); the last entry starts at 5.
    LevelsProgressionData table;
    table.SetLevels({Entry(1, 1, 4, true, true), Entry(2, 3, 5, true, false), Entry(3, 5, 6, false)});
    struct Case {
        int board;
        int startTier;
        int goalTiers;
    };
    const Case cases[] = {
        {1, 1, 4}, {3, 5, 6},                                 // the table's own entries
        {4, 6, 4}, {5, 6, 5}, {6, 7, 4}, {7, 7, 5}, {8, 8, 4},  // A, B, A, B, A
        {2000000002, 1000000005, 4},                          // a huge saved board number is answered at once
    };
    for (const Case& c : cases) {
        LevelData level = table.GetLevelData(c.board);
        EXPECT_EQ(level.StartTier(), c.startTier) << "board " << c.board;
        EXPECT_EQ(level.GoalTiers(), c.goalTiers) << "board " << c.board;
        EXPECT_EQ(level.NumPiecesBag(), 4) << "board " << c.board;
    }
}

TEST(LevelsProgressionData, BadTablesAndNumbersAreLoggedAndAnsweredSafely) {
    LevelsProgressionData table;
    {
        LogCapture log;
        EXPECT_EQ(table.GetLevelData(3), LevelData());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "The level table is empty"));
    }
    table.SetLevels({Entry(1, 2, 4, false), Entry(2, 3, 6, false, false)});
    LogCapture log;
    EXPECT_EQ(table.GetLevelData(0), LevelData(2, 4));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Board number 0 is below 1"));
    // Without a repeating entry the last one repeats, here without raising the tier.
    EXPECT_EQ(table.GetLevelData(5), LevelData(3, 6));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no entry marked to repeat"));
}

TEST(LevelsProgressionData, ShippedTableClimbsAtLeastOneTargetTierPerBoard) {
    LogCapture log;
    LevelsProgressionData table;
    ASSERT_TRUE(table.Load());
    EXPECT_EQ(log.CountAtLevel(LogLevel::Warning) + log.CountAtLevel(LogLevel::Error), 0);
    ASSERT_GE(table.Levels().size(), 30u);
    for (size_t i = 0; i < table.Levels().size(); ++i) EXPECT_EQ(table.Levels()[i].LevelNumber(), int(i) + 1);

    LevelData previous = table.GetLevelData(1);
    EXPECT_EQ(previous.GetStringBagValues(), " 2  4  8 ");
    for (int board = 2; board <= 90; ++board) {
        LevelData level = table.GetLevelData(board);
        // A board whose target is already on the board poured into it is won at once; a jump is fine.
        EXPECT_GT(level.TargetTier(), previous.TargetTier()) << "board " << board;
        EXPECT_GE(level.StartTier(), previous.StartTier()) << "board " << board;
        EXPECT_GE(level.GoalTiers(), level.NumPiecesBag()) << "board " << board;
        previous = level;
    }
}
