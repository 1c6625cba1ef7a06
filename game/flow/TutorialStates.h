// The states between the start of a board and free play: the aiming hint until the player first drags or
// releases (and the variant with the booster buttons hidden). On a new player's first board the hint is the
// tutorial overlay, which also points at the target slot.
#pragma once

#include "engine/core/ObjRef.h"
#include "engine/core/Routine.h"
#include "game/flow/GameFlowState.h"
#include "game/screens/TutorialUi.h"

namespace Tierfall {

class PlayerProgressionData;

class TutorialLevelState : public GameFlowState {
public:
    static constexpr const char* GAMEPLAY_LEVEL = "gameplay_level";
    static constexpr const char* DAILY_REWARD = "daily_reward";

    // Scene wiring.
    void SetDelayTutorial(float seconds) { _delayTutorial = seconds; }
    void SetShowDeadZone(bool show) { _showDeadZone = show; }
    void SetTutorialUi(TutorialUi* tutorialUi) { _tutorialUi = tutorialUi; }

    // The overlay is for a player who has not dropped a ball yet: on board 1 with no shot on it.
    static bool WantsTutorialOverlay(const PlayerProgressionData& progression);

    SettingsAccess AccessToSettings() const override { return SettingsAccess::Now; }

    void Awake() override;

protected:
    void OnEnter() override;
    void OnExit() override;
    std::string OnUpdate() override;

private:
    engine::Routine HintRoutine();

    float _delayTutorial = 1.0f;
    bool _showDeadZone = false;
    bool _showDailyReward = true;
    engine::RoutineHandle _hintRoutine;
    bool _showIntroLevel = false;
    engine::ObjRef<TutorialUi> _tutorialUi;
};

class TutorialInGameState : public GameFlowState {
public:
    static constexpr const char* GAMEPLAY_LEVEL = "gameplay_level";

    void SetShowDeadZone(bool show) { _showDeadZone = show; }
    SettingsAccess AccessToSettings() const override { return SettingsAccess::Now; }

protected:
    void OnEnter() override;
    void OnExit() override;
    std::string OnUpdate() override;

private:
    bool _showDeadZone = false;
};

}  // namespace Tierfall
