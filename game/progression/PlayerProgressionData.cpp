/*
 * Holds the changes made to the player's progress: score, board level, player level and shot
 * counts. Ordinary updates mark the data dirty, while a board reset calls ForceSave directly.
 */
#include "game/progression/PlayerProgressionData.h"

namespace Tierfall {

void PlayerProgressionData::AddScore(int32_t score) {
    _totalScore += score;
    _scoreInMatch += score;
    // The best score follows the match score upwards. With a best of 50 and a match at 48, adding
    // 5 makes both 53.
    if (_scoreInMatch > _bestScore) _bestScore = _scoreInMatch;
    SetDirty();
}

// The best score, the player level and the merge count are kept.
void PlayerProgressionData::ResetBoardProgression() {
    _totalScore = 0;
    _currentBoardLevel = 1;
    _scoreInMatch = 0;
    _ballsShootInLevel = 0;
    _lastLevelBallsShootInLevel = 0;
    ForceSave();
}

void PlayerProgressionData::ResetScore() {
    _totalScore = 0;
    _scoreInMatch = 0;
    SetDirty();
}

void PlayerProgressionData::ResetLevel() {
    _currentLevel = 1;
    _progressInLevel = 0.0f;
}

void PlayerProgressionData::UpdateBoardLevel() {
    // Copied before the count is cleared: 7 shots become the last level's 7, and the new board
    // starts at 0.
    _lastLevelBallsShootInLevel = _ballsShootInLevel;
    _ballsShootInLevel = 0;
    ++_currentBoardLevel;
    SetDirty();
}

void PlayerProgressionData::UpdateLevel(int32_t level, float progressInLevel) {
    _currentLevel = level;
    _progressInLevel = progressInLevel;
    SetDirty();
}

void PlayerProgressionData::InternalReset() {
    _currentLevel = 1;
    _currentBoardLevel = 1;
    _progressInLevel = 0.0f;
    _totalScore = 0;
    _bestScore = 0;
    _scoreInMatch = 0;
    _ballsMergedInLevel = 0;
    _ballsShootInLevel = 0;
    _lastLevelBallsShootInLevel = 0;
}

}  // namespace Tierfall
