/*
 * Changes the score, level and shot counters in groups, and each operation settles how its change
 * reaches the file: marked for a later save, written at once, or left unmarked. Additions go
 * through AddClamped, so a counter stops at the limit of its type. Values read from the file pass
 * through ReadJson, which repairs the two levels after the base class has filled the fields.
 */
#include "game/data/PlayerProgressionData.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace Tierfall {

namespace {
// Counters read from a file can already sit at the limit: they stop there instead of wrapping negative.
int32_t AddClamped(int32_t value, int32_t add) {
    // Widening before the addition matters, as signed 32-bit overflow is undefined: 2147483647 + 1
    // becomes 2147483648 here and is then cut back to 2147483647.
    const int64_t sum = static_cast<int64_t>(value) + add;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}
}  // namespace

void PlayerProgressionData::AddScore(int32_t score) {
    _totalScore = AddClamped(_totalScore, score);
    _scoreInMatch = AddClamped(_scoreInMatch, score);
    // With a best of 100, a match score going from 90 to 110 lifts the best to 110; a negative
    // score never lowers it.
    if (_scoreInMatch > _bestScore) _bestScore = _scoreInMatch;
    SetDirty();
}

// The best score, the player level and its merge count survive this, unlike in InternalReset.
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
    // Copied before the counter is cleared: after 7 shots the previous board shows 7 and the new
    // one starts at 0.
    _lastLevelBallsShootInLevel = _ballsShootInLevel;
    _ballsShootInLevel = 0;
    _currentBoardLevel = AddClamped(_currentBoardLevel, 1);
    SetDirty();
}

void PlayerProgressionData::UpdateLevel(int32_t level, float progressInLevel) {
    _currentLevel = level;
    _progressInLevel = progressInLevel;
    SetDirty();
}

void PlayerProgressionData::ReadJson(const engine::Json& object) {
    PersistenceDataOf<PlayerProgressionData>::ReadJson(object);
    auto clampLevel = [this](int32_t& level, const char* name) {
        const int32_t clamped = std::clamp(level, int32_t{1}, MAX_LEVEL);
        // Only a changed level is logged and noted as repaired: -3 becomes 1, 2000000000 becomes
        // 1000000000, and 12 passes silently.
        if (clamped == level) return;
        engine::Debug::LogWarning(std::string(DATA_PATH) + ": " + name + " " + std::to_string(level) +
                                  " is out of range; read as " + std::to_string(clamped));
        level = clamped;
        NoteRepaired();
    };
    clampLevel(_currentLevel, "_currentLevel");
    clampLevel(_currentBoardLevel, "_currentBoardLevel");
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
