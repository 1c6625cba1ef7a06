// What one board is built from: the start tier of the shooter's bag, the bag size and the goal tiers.
#pragma once

#include <cstdint>
#include <string>

namespace Tierfall {

class LevelData {
public:
    LevelData() = default;
    // Keeps the default bag size of 4.
    LevelData(int32_t startTier, int32_t goalTiers) : _startTier(startTier), _goalTiers(goalTiers) {}

    int32_t StartTier() const { return _startTier; }
    int32_t NumPiecesBag() const { return _numPiecesBag; }
    int32_t GoalTiers() const { return _goalTiers; }
    // Global tier of the board's target value.
    int32_t TargetTier() const { return _startTier + _goalTiers; }
    void SetSmallerTier(int32_t tier) { _startTier = tier; }
    // " 2  4  8  16 ": the bag's values from the start tier upward (an editing aid).
    std::string GetStringBagValues() const;

    template <class V>
    void Fields(V& v) {
        v("_startTier", _startTier);
        v("_numPiecesBag", _numPiecesBag);
        v("_goalTiers", _goalTiers);
    }
    bool operator==(const LevelData&) const = default;

private:
    int32_t _startTier = 1;
    int32_t _numPiecesBag = 4;
    int32_t _goalTiers = 4;
};

}  // namespace Tierfall
