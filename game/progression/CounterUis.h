// What the score counter drives in the heads-up display: the player-level widget and the score widget.
#pragma once

namespace Tierfall {

class IProgressionCounterUi {
public:
    virtual ~IProgressionCounterUi() = default;
    // The level texts only, no level-up display.
    virtual void SetInitialLevel(int level) = 0;
    // The level texts, then the level-up display.
    virtual void SetProgressionLevel(int level) = 0;
    // Moves the bar to the fill (0 to 1) over half a second.
    virtual void SetFillAmount(float amount) = 0;
};

class IScoreCounterUi {
public:
    virtual ~IScoreCounterUi() = default;
    virtual void SetScore(int score) = 0;
    virtual void SetBestScore(int score) = 0;
};

}  // namespace Tierfall
