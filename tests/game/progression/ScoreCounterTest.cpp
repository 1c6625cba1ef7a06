/*
 * Drives the score counter with merges and checks the player data it writes to, its own thresholds
 * and the calls it makes to the display. The counter works on progression data owned by the
 * caller, so a test prepares that data first, constructs the counter and then reads results from
 * both. A recording display keeps calls in order, which lets tests check the last message as well
 * as its presence. The final test covers the player data alone, including the file written when
 * board progress is reset.
 */
#include "game/progression/ScoreCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/TempFolder.h"

using namespace Tierfall;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Records what the heads-up display was told, one line per call.
struct RecordingUi : IProgressionCounterUi, IScoreCounterUi {
    // Kept in call order, so back() is the latest message. Amounts are stored as std::to_string
    // text, and expectations must be formatted the same way.
    std::vector<std::string> calls;
    void SetInitialLevel(int level) override { calls.push_back("initial " + std::to_string(level)); }
    void SetProgressionLevel(int level) override { calls.push_back("level up " + std::to_string(level)); }
    void SetFillAmount(float amount) override { calls.push_back("fill " + std::to_string(amount)); }
    void SetScore(int score) override { calls.push_back("score " + std::to_string(score)); }
    void SetBestScore(int score) override { calls.push_back("best " + std::to_string(score)); }
};

// Each merge scores its tier, so the default adds 3 points per call. Tests that only care about
// the count can ignore it.
void Merges(ScoreCounter& counter, int count, int tier = 3) {
    for (int i = 0; i < count; ++i) counter.CountMerge(PieceValue::CreatePieceValueFromGlobalTier(tier));
}

}  // namespace

TEST(ScoreCounter, MergesNeededGrowPerLevelUpToTheMaximum) {
    // Level 1 needs 20 merges and each further level 5 more, so level 4 needs 20 + 3 * 5 = 35.
    // Level 7 reaches the maximum of 50, and level 0 counts like level 1.
    const int needed[] = {20, 20, 25, 30, 35, 40, 45, 50, 50, 50};  // levels 0 to 9
    for (int level = 0; level < 10; ++level) {
        PlayerProgressionData progression;
        progression.SetCurrentLevel(level);
        // Both displays are null here, so the counter has to work without anyone listening. The
        // level is set beforehand because the threshold is read straight after construction.
        ScoreCounter counter(ProgressionDefinitionData(), progression, nullptr, nullptr);
        EXPECT_EQ(counter.ScoreNextLevel(), needed[level]) << "level " << level;
        EXPECT_EQ(counter.BallsToMergeForNextLevelUp(), needed[level]) << "level " << level;
    }
}

// A saved level at the top of the range gives the maximum threshold, and a level-up there stays at the top.
TEST(ScoreCounter, HighestLevelFromAFileNeitherWrapsTheThresholdNorTheLevel) {
    PlayerProgressionData progression;
    // The largest int is the edge case: adding one to the level, or multiplying it by the increase
    // per level, would overflow.
    progression.SetCurrentLevel(INT32_MAX);
    ScoreCounter counter(ProgressionDefinitionData(), progression, nullptr, nullptr);
    EXPECT_EQ(counter.ScoreNextLevel(), 50);
    Merges(counter, 50);
    ASSERT_TRUE(counter.HasToLevelUp());
    counter.LevelUp();
    EXPECT_EQ(progression.CurrentLevel(), INT32_MAX);
    EXPECT_EQ(counter.ScoreNextLevel(), 50);
}

TEST(ScoreCounter, EachMergeScoresItsTierAndTheBestFollowsTheMatch) {
    PlayerProgressionData progression;
    progression.SetBestScore(10);
    RecordingUi ui;
    ScoreCounter counter(ProgressionDefinitionData(), progression, &ui, &ui);
    counter.CountMerge(PieceValue(64, 1));   // tier 6
    // The 6 points of the first merge are still below the saved best of 10. The second merge
    // brings the match to 18 and passes it.
    EXPECT_EQ(progression.BestScore(), 10);
    counter.CountMerge(PieceValue(4, 2));    // 4K, tier 12
    EXPECT_EQ(progression.ScoreInMatch(), 18);
    EXPECT_EQ(progression.TotalScore(), 18);
    EXPECT_EQ(progression.BestScore(), 18) << "recorded during the match";
    // Two merges out of the 20 needed at level 1 fill a tenth of the bar. The fill is the last
    // thing reported for a merge.
    EXPECT_EQ(ui.calls.back(), "fill " + std::to_string(2.0f / 20.0f));
    EXPECT_NE(std::find(ui.calls.begin(), ui.calls.end(), "best 18"), ui.calls.end());

    counter.CountMerge(PieceValue(-1, -1));  // the empty value of a booster ball scores nothing
    EXPECT_EQ(progression.ScoreInMatch(), 18);
    // The empty value does not count towards the level either, so the count stays at the two real
    // merges.
    EXPECT_EQ(progression.BallsMergerdInLevel(), 2);

    counter.ResetCurrentScore();
    EXPECT_EQ(progression.ScoreInMatch(), 0);
    // Resetting the match score clears the total as well, while the best score survives.
    EXPECT_EQ(progression.TotalScore(), 0);
    EXPECT_EQ(progression.BestScore(), 18);

    // A reset of the player's files takes the best score back too; the widget is told what the data holds.
    progression.Reset(false);
    // Cleared so that the searches below can match only messages sent by this reset, not those
    // from earlier merges.
    ui.calls.clear();
    counter.ResetCurrentScore();
    EXPECT_NE(std::find(ui.calls.begin(), ui.calls.end(), "score 0"), ui.calls.end());
    EXPECT_NE(std::find(ui.calls.begin(), ui.calls.end(), "best 0"), ui.calls.end());
}

TEST(ScoreCounter, BarStopsAtTheThresholdUntilTheLevelUp) {
    PlayerProgressionData progression;
    RecordingUi ui;
    ScoreCounter counter(ProgressionDefinitionData(), progression, &ui, &ui);
    // One short of the 20 needed at level 1, so the early LevelUp call below must change nothing.
    Merges(counter, 19);
    EXPECT_FALSE(counter.HasToLevelUp());
    counter.LevelUp();  // not yet: nothing happens
    EXPECT_EQ(progression.CurrentLevel(), 1);
    // This makes 24 merges in all. The level's count stops at 20, but the score still takes all 24
    // at 3 points each, giving 72.
    Merges(counter, 5);
    EXPECT_TRUE(counter.HasToLevelUp());
    EXPECT_EQ(progression.BallsMergerdInLevel(), 20);
    EXPECT_FLOAT_EQ(progression.ProgressInLevel(), 1.0f);
    EXPECT_EQ(progression.ScoreInMatch(), 24 * 3) << "merges past the threshold still score";

    ui.calls.clear();
    counter.LevelUp();
    EXPECT_EQ(progression.CurrentLevel(), 2);
    // The four merges beyond the threshold are dropped and do not carry over into the new level.
    EXPECT_EQ(progression.BallsMergerdInLevel(), 0);
    EXPECT_FLOAT_EQ(progression.ProgressInLevel(), 0.0f);
    EXPECT_EQ(counter.BallsToMergeForNextLevelUp(), 25);
    // The level-up must be the last message, so the display hears of the new level after any other
    // update from the same call.
    EXPECT_EQ(ui.calls.back(), "level up 2");

    // Back to level 1 the threshold drops from 25 to 20 again, and the display is left with an
    // empty bar.
    counter.ResetCurrentLevel();
    EXPECT_EQ(progression.CurrentLevel(), 1);
    EXPECT_EQ(counter.BallsToMergeForNextLevelUp(), 20);
    EXPECT_EQ(ui.calls.back(), "fill " + std::to_string(0.0f));
}

TEST(ScoreCounter, ThresholdOfZeroIsLoggedAndTreatedAsOne) {
    ProgressionDefinitionData broken;
    // With no starting amount and no increase the formula gives 0 merges, and progress would
    // become 0 / 0.
    broken.scoreAmountOnStart = 0;
    broken.scoreAmountIncrease = 0;
    PlayerProgressionData progression;
    // Has to exist before the counter, since the warning is logged while the counter is being
    // constructed.
    LogCapture log;
    ScoreCounter counter(broken, progression, nullptr, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "gives 0 merges for player level 1"));
    EXPECT_TRUE(std::isfinite(progression.ProgressInLevel()));
    Merges(counter, 1);
    // With the threshold raised to 1, a single merge completes the level and fills the bar.
    EXPECT_TRUE(counter.HasToLevelUp());
    EXPECT_FLOAT_EQ(progression.ProgressInLevel(), 1.0f);
}

TEST(PlayerProgressionData, BoardProgressionCountsShotsAndResetsAtOnce) {
    // Set up before any data is changed, because the reset further down writes a file that is read
    // back from this folder.
    testsupport::ScopedDataFolder data;
    PlayerProgressionData progression;
    progression.UpdateBallsShoot();
    progression.UpdateBallsShoot();
    EXPECT_FALSE(progression.IsDirty()) << "a shot alone does not ask for a save";
    // Moves to the next board: the two shots become the previous level's count, the current count
    // restarts at 0 and the data now asks to be saved.
    progression.UpdateBoardLevel();
    EXPECT_EQ(progression.CurrentBoardLevel(), 2);
    EXPECT_EQ(progression.LastBallsShootInLevel(), 2);
    EXPECT_EQ(progression.BallsShootInLevel(), 0);
    EXPECT_TRUE(progression.IsDirty());

    progression.AddScore(40);
    // Saves at once instead of marking the data dirty, so the file can be read straight away.
    progression.ResetBoardProgression();
    EXPECT_FALSE(progression.IsDirty());
    // Compares the whole text, so key names, their order and number formatting all count. The best
    // score of 40 is kept while the total and match scores return to 0.
    EXPECT_EQ(testsupport::ReadFile(data.File(PlayerProgressionData::DATA_PATH)),
              R"({"_currentLevel":1,"_currentBoardLevel":1,"_progressInLevel":0.0,"_totalScore":0,"_bestScore":40,)"
              R"("_scoreInMatch":0,"_ballsMergedInLevel":0,"_ballsShootInLevel":0,"_lastLevelBallsShootInLevel":0})");
}
