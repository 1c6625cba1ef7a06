// Applies merges to the player's progression: each merge scores the tier it made and fills the
// player-level bar one step, up to the threshold of the current level; the level-up itself is asked for.
#pragma once

#include "game/base/PieceValue.h"
#include "game/board/merge/MergeListeners.h"
#include "game/data/PlayerProgressionData.h"
#include "game/data/ProgressionDefinitionData.h"
#include "game/progression/CounterUis.h"

namespace Tierfall {

class ScoreCounter : public IMergeScore {
public:
    // The widgets may be null (headless runs); the progression data must outlive the counter.
    ScoreCounter(const ProgressionDefinitionData& progressionDef, PlayerProgressionData& playerProgressionData,
                 IProgressionCounterUi* progressionCounterUi, IScoreCounterUi* scoreCounterUi);

    // One merge that produced pieceValue: scores its global tier.
    void CountMerge(const PieceValue& pieceValue) override;
    // Sets the level and recomputes the bar's fill from the merges counted.
    void UdpateProgressInLevel(int level);
    bool HasToLevelUp() const;
    int BallsToMergeForNextLevelUp() const;
    // Only when HasToLevelUp(): the counter starts over and the next level begins.
    void LevelUp();
    // Match and total score to 0; the best score stays, and the widget shows both as the data holds them.
    void ResetCurrentScore();
    // Player level 1 with an empty bar.
    void ResetCurrentLevel();

    int ScoreNextLevel() const { return _scoreNextLevel; }

private:
    void AddScore(int score);
    void UpdateNextScore();
    void GoToNextLevel();

    ProgressionDefinitionData _progressionDef;
    IProgressionCounterUi* _progressionCounterUi = nullptr;
    IScoreCounterUi* _scoreCounterUi = nullptr;
    PlayerProgressionData& _playerProgressionData;
    int _scoreNextLevel = 1;  // merges needed for the current player level
};

}  // namespace Tierfall
