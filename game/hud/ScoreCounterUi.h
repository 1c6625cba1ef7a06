// The score widget of the HUD: this match's score and the best score.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/ui/Text.h"
#include "game/progression/CounterUis.h"

namespace Tierfall {

class ScoreCounterUi : public engine::Component, public IScoreCounterUi {
public:
    static constexpr const char* BEST_SCORE_PREFIX = "最高分:";

    // Set in the scene (before creation).
    engine::ObjRef<engine::Text> _bestScore;
    engine::ObjRef<engine::Text> _score;

    void SetScore(int score) override {
        if (engine::Text* label = _score.Get()) label->SetText(std::to_string(score));
    }
    void SetBestScore(int score) override {
        if (engine::Text* label = _bestScore.Get()) label->SetText(BEST_SCORE_PREFIX + std::to_string(score));
    }
};

}  // namespace Tierfall
