// The testers' shortcuts: made once when the game starts and run from the debug panel. Their keys are labels:
// the game never reads them (a stray key press in play must not win a board).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/debug/ShortCut.h"
#include "game/debug/ShortCutActions.h"

namespace Tierfall {

class GameDebugOptions;

class ShortCuts : public engine::Component {
public:
    ShortCuts();
    ~ShortCuts() override;

    // The actions of features the scene has (skins, the daily reward, the prize wheel); set before Init. A missing
    // one leaves its shortcut greyed out in the panel with the reason.
    struct FeatureActions {
        std::function<void()> unlockAllBalls, lockAllBalls;
        std::function<void()> dailyRewardResetDay, dailyRewardNextDay;
        std::function<void()> spinningWheel30Seconds;
    };
    void SetFeatureActions(FeatureActions actions) { _featureActions = std::move(actions); }

    void Init(PlayerData* playerData, LevelsManager* levelsManager, PiecesManager* piecesManager,
              CheeringSystem* cheeringSystem);
    // Does nothing: the keys are never read.
    void UpdateShortCuts() {}

    const std::vector<std::unique_ptr<ShortCut>>& ShortCutsList() const { return _shortCutsList; }
    // The first shortcut of that class, or null.
    template <class T>
    T* GetShortCut() const {
        for (const auto& shortCut : _shortCutsList)
            if (auto* found = dynamic_cast<T*>(shortCut.get())) return found;
        return nullptr;
    }
    GameDebugOptions* GetGameDebugOptions() const { return _gameDebugSROptions.get(); }

private:
    void CreateShortCuts();

    ShortCutTargets _targets;
    FeatureActions _featureActions;
    std::vector<std::unique_ptr<ShortCut>> _shortCutsList;
    std::unique_ptr<GameDebugOptions> _gameDebugSROptions;
};

}  // namespace Tierfall
