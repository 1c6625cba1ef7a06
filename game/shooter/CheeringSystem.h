// Rewards chains of merges: at the end of a chain of more than one step it shows the combo counter over the
// current board, and it keeps cheering effects off the screen outside play.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "game/board/ILevel.h"
#include "game/board/merge/MergeListeners.h"
#include "game/feedback/ParticlesManager.h"

namespace engine {
class GameObject;
}

namespace Tierfall {

class GameData;

// The combo widget of the heads-up display.
class IComboCounterUi : public engine::Component {
public:
    virtual void ShowComboCounter(int index, const glm::vec3& levelPos) = 0;
};

// The gameplay driver, as far as cheering needs it.
class IGameplayStateSource : public engine::Component {
public:
    virtual bool IsInGameplayState() const = 0;
};

class CheeringSystem : public engine::Component, public IChainReactionListener {
public:
    // Scene wiring.
    void SetComboCounterUi(IComboCounterUi* comboCounterUi) { _comboCounterUi = comboCounterUi; }
    void SetLevelsManager(ILevelsManager* levelsManager) { _levelsManager = levelsManager; }
    void SetIncrementalGameplay(IGameplayStateSource* gameplay) { _incrementalGameplay = gameplay; }
    // The cheering effect on screen, which is switched off when play stops.
    void SetLastCheering(engine::GameObject* cheering) { _lastCheering = cheering; }

    // Fetches the particles manager and the configuration.
    void Awake() override;
    void Update() override;

    // One step of a chain; nothing to show yet.
    void SetChainReaction(int chainReactionStep) override;
    // The chain ended with maxStep as its largest step. Always false.
    bool SetChainReactionFinished(int maxStep) override;

    ParticlesManager* GetParticlesManager() const { return _particlesManager.Get(); }

private:
    engine::ObjRef<IComboCounterUi> _comboCounterUi;
    engine::ObjRef<ILevelsManager> _levelsManager;
    engine::ObjRef<IGameplayStateSource> _incrementalGameplay;
    engine::ObjRef<ParticlesManager> _particlesManager;
    const GameData* _gameData = nullptr;
    engine::ObjRef<engine::GameObject> _lastCheering;
};

}  // namespace Tierfall
