// The player's two progressions and the score: player level with its bar, board level, match, total and
// best score, and the shot counters; kept in "player_progression_data.json".
#pragma once

#include <cstdint>

#include "game/data/PersistenceData.h"

namespace Tierfall {

class PlayerProgressionData : public PersistenceDataOf<PlayerProgressionData> {
public:
    static constexpr const char* DATA_PATH = "player_progression_data.json";
    // The highest board and player level a file may hold: far beyond any play, and far enough below the
    // 32-bit limit that the boards built ahead and the levels after it can still be numbered.
    static constexpr int32_t MAX_LEVEL = 1'000'000'000;
    std::string DataPath() const override { return DATA_PATH; }

    int32_t CurrentLevel() const { return _currentLevel; }
    void SetCurrentLevel(int32_t level) { Set(_currentLevel, level); }
    // 1-based board number, the index into the level table.
    int32_t CurrentBoardLevel() const { return _currentBoardLevel; }
    void SetCurrentBoardLevel(int32_t level) { Set(_currentBoardLevel, level); }
    // Fill of the player-level bar, 0 to 1.
    float ProgressInLevel() const { return _progressInLevel; }
    int32_t TotalScore() const { return _totalScore; }
    void SetTotalScore(int32_t score) { Set(_totalScore, score); }
    int32_t BestScore() const { return _bestScore; }
    void SetBestScore(int32_t score) { Set(_bestScore, score); }
    int32_t ScoreInMatch() const { return _scoreInMatch; }
    void SetScoreInMatch(int32_t score) { Set(_scoreInMatch, score); }
    // Scored merges towards the next player level (the name is spelled so in the game's vocabulary).
    int32_t BallsMergerdInLevel() const { return _ballsMergedInLevel; }
    void SetBallsMergerdInLevel(int32_t count) { Set(_ballsMergedInLevel, count); }
    int32_t BallsShootInLevel() const { return _ballsShootInLevel; }
    int32_t LastBallsShootInLevel() const { return _lastLevelBallsShootInLevel; }

    // Adds to the total and the match score; a match score above the best becomes the best at once.
    void AddScore(int32_t score);
    // Back to board 1 with no score and no shots; written at once.
    void ResetBoardProgression();
    void ResetScore();
    // Player level 1 with an empty bar (not marked changed).
    void ResetLevel();
    // The finished board's shots become the previous board's; the next board is current.
    void UpdateBoardLevel();
    // One more shot on this board (the shooter's count); not a reason to save by itself.
    void UpdateBallsShoot() {
        if (_ballsShootInLevel < INT32_MAX) ++_ballsShootInLevel;
    }
    void UpdateLevel(int32_t level, float progressInLevel);

    template <class V>
    void Fields(V& v) {
        v("_currentLevel", _currentLevel);
        v("_currentBoardLevel", _currentBoardLevel);
        v("_progressInLevel", _progressInLevel);
        v("_totalScore", _totalScore);
        v("_bestScore", _bestScore);
        v("_scoreInMatch", _scoreInMatch);
        v("_ballsMergedInLevel", _ballsMergedInLevel);
        v("_ballsShootInLevel", _ballsShootInLevel);
        v("_lastLevelBallsShootInLevel", _lastLevelBallsShootInLevel);
    }

protected:
    void InternalInit() override {}
    void InternalReset() override;
    // Board and player levels outside 1 to MAX_LEVEL are brought within it (logged, written back).
    void ReadJson(const engine::Json& object) override;

private:
    void Set(int32_t& field, int32_t value) {
        field = value;
        SetDirty();
    }

    int32_t _currentLevel = 1;
    int32_t _currentBoardLevel = 1;
    float _progressInLevel = 0.0f;
    int32_t _totalScore = 0;
    int32_t _bestScore = 0;
    int32_t _scoreInMatch = 0;
    int32_t _ballsMergedInLevel = 0;
    int32_t _ballsShootInLevel = 0;
    int32_t _lastLevelBallsShootInLevel = 0;
};

}  // namespace Tierfall
