// The score widget of the HUD: this match's score and the best score.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/ui/Text.h"
#include "game/data/Strings.h"
#include "game/progression/CounterUis.h"
#include "game/ui/LocalizedText.h"

namespace Tierfall {

class ScoreCounterUi : public engine::Component, public IScoreCounterUi {
public:
    // Set in the scene (before creation).
    engine::ObjRef<engine::Text> _bestScore;
    engine::ObjRef<engine::Text> _score;

    void SetScore(int score) override {
        if (engine::Text* label = _score.Get()) label->SetText(Strings::Number(score));
    }
    void SetBestScore(int score) override {
        LocalizedText::Bind(_bestScore.Get(), "hud.best_score", {score});
    }
};

}  // namespace Tierfall
