/*
 * Turns merges into score and player-level progress, stores both in the player data and shows them
 * on the two widgets, either of which may be null. Points and progress are separate: a merge adds
 * its tier to the score but counts as one step towards the threshold. Reaching the threshold does
 * not raise the level by itself; the caller checks HasToLevelUp and calls LevelUp. The threshold
 * depends on the stored level, so it is worked out again after the level changes.
 */
#include "game/progression/ScoreCounter.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"

namespace Tierfall {

ScoreCounter::ScoreCounter(const ProgressionDefinitionData& progressionDef,
                           PlayerProgressionData& playerProgressionData, IProgressionCounterUi* progressionCounterUi,
                           IScoreCounterUi* scoreCounterUi)
    : _progressionDef(progressionDef),
      _progressionCounterUi(progressionCounterUi),
      _scoreCounterUi(scoreCounterUi),
      _playerProgressionData(playerProgressionData) {
    if (_progressionCounterUi) {
        _progressionCounterUi->SetInitialLevel(_playerProgressionData.CurrentLevel());
        _progressionCounterUi->SetFillAmount(_playerProgressionData.ProgressInLevel());
    }
    if (_scoreCounterUi) {
        _scoreCounterUi->SetScore(_playerProgressionData.ScoreInMatch());
        _scoreCounterUi->SetBestScore(_playerProgressionData.BestScore());
    }
    // The threshold has to be known before the progress below is worked out, because the fill is
    // divided by it.
    UpdateNextScore();
    UdpateProgressInLevel(_playerProgressionData.CurrentLevel());
}

void ScoreCounter::CountMerge(const PieceValue& pieceValue) {
    // The empty value of a booster ball has no tier and scores nothing.
    const int tier = pieceValue.GetTierGlobal();
    if (tier < 1) return;
    AddScore(tier);
}

// Points are added on each call, even while the merge count is held at the threshold. With a
// threshold of 10 and 9 merges, a call with score 4 adds 4 points and brings the count to 10; the
// next call adds points only.
void ScoreCounter::AddScore(int score) {
    _playerProgressionData.AddScore(score);
    if (_scoreCounterUi) {
        _scoreCounterUi->SetScore(_playerProgressionData.ScoreInMatch());
        _scoreCounterUi->SetBestScore(_playerProgressionData.BestScore());
    }
    // The counter stops at the threshold until the level-up happens.
    const int merged = _playerProgressionData.BallsMergerdInLevel();
    if (merged < _scoreNextLevel) {
        _playerProgressionData.SetBallsMergerdInLevel(merged + 1);
        UdpateProgressInLevel(_playerProgressionData.CurrentLevel());
    }
}

// Stores the level together with the fill, which is merges divided by the threshold: 3 of 12 gives
// 0.25.
void ScoreCounter::UdpateProgressInLevel(int level) {
    const float fill =
        static_cast<float>(_playerProgressionData.BallsMergerdInLevel()) / static_cast<float>(_scoreNextLevel);
    _playerProgressionData.UpdateLevel(level, fill);
    if (_progressionCounterUi) _progressionCounterUi->SetFillAmount(fill);
}

void ScoreCounter::UpdateNextScore() {
    const int level = _playerProgressionData.CurrentLevel();
    // In 64 bits: a high level read from a file times the increase must not wrap the threshold.
    int64_t wanted = _progressionDef.scoreAmountOnStart;
    // With 10 at the start, an increase of 5 and a maximum of 20, level 2 needs 15 merges, and
    // level 4 would need 25 but is held at 20.
    if (level > 1) wanted += static_cast<int64_t>(level - 1) * _progressionDef.scoreAmountIncrease;
    // Brought into int range before the cast below, which would otherwise change a larger value.
    wanted = std::clamp<int64_t>(wanted, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    int needed = std::min(static_cast<int>(wanted), _progressionDef.scoreAmountMax);
    if (needed < 1) {
        // A threshold of 0 would level up on every check and divide the bar's fill by zero.
        engine::Debug::LogWarning("ProgressionDefinitionData gives " + std::to_string(needed) +
                                  " merges for player level " + std::to_string(level) + "; 1 is used");
        needed = 1;
    }
    _scoreNextLevel = needed;
}

bool ScoreCounter::HasToLevelUp() const { return _playerProgressionData.BallsMergerdInLevel() >= _scoreNextLevel; }

int ScoreCounter::BallsToMergeForNextLevelUp() const {
    // Held at 0, since a stored count may be above the threshold.
    return std::max(_scoreNextLevel - _playerProgressionData.BallsMergerdInLevel(), 0);
}

void ScoreCounter::LevelUp() {
    if (!HasToLevelUp()) return;
    // Cleared before the step to the next level, so the fill worked out there is 0 and the bar
    // starts empty.
    _playerProgressionData.SetBallsMergerdInLevel(0);
    GoToNextLevel();
}

void ScoreCounter::GoToNextLevel() {
    const int level = _playerProgressionData.CurrentLevel();
    // Stores the new level first, because UpdateNextScore reads it back to find the new threshold.
    // At the largest int the level stays as it is, since adding 1 would overflow.
    UdpateProgressInLevel(level < std::numeric_limits<int>::max() ? level + 1 : level);
    UpdateNextScore();
    if (_progressionCounterUi) _progressionCounterUi->SetProgressionLevel(_playerProgressionData.CurrentLevel());
}

void ScoreCounter::ResetCurrentScore() {
    _playerProgressionData.ResetScore();
    // The best score too: a reset of the player data takes it back to 0 without a merge to show it.
    if (_scoreCounterUi) {
        _scoreCounterUi->SetScore(_playerProgressionData.ScoreInMatch());
        _scoreCounterUi->SetBestScore(_playerProgressionData.BestScore());
    }
    UdpateProgressInLevel(_playerProgressionData.CurrentLevel());
}

void ScoreCounter::ResetCurrentLevel() {
    _playerProgressionData.ResetLevel();
    UpdateNextScore();
    if (_progressionCounterUi) {
        // Uses the initial-level call so that going back to level 1 does not play the level-up
        // display.
        _progressionCounterUi->SetInitialLevel(1);
        _progressionCounterUi->SetFillAmount(0.0f);
    }
}

}  // namespace Tierfall
