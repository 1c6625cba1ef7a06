/*
 * Passes the end of a merge chain on to the combo counter, placed at the current board's position,
 * and on each update switches off the last cheering effect if play is not running. Without a
 * counter or a board the combo is dropped with a warning.
 */
#include "game/shooter/CheeringSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/board/BoardConfig.h"
#include "game/board/ILevel.h"
#include "game/feedback/ParticlesManager.h"
#include "game/frame/ServiceLocator.h"

namespace Tierfall {

void CheeringSystem::Awake() {
    _particlesManager = Ostrel::ServiceLocator::GetSystem<ParticlesManager>();
    _gameData = CurrentGameData();
}

void CheeringSystem::SetChainReaction(int) {}

bool CheeringSystem::SetChainReactionFinished(int maxStep) {
    if (maxStep <= 1) return false;
    IComboCounterUi* combo = _comboCounterUi.Get();
    const ILevelsManager* levels = _levelsManager.Get();
    const ILevel* level = levels ? levels->GetCurrentLevel() : nullptr;
    if (!combo || !level) {
        engine::Debug::LogWarning("CheeringSystem: no combo counter or no current board; the combo of " +
                                  std::to_string(maxStep) + " is not shown");
        return false;
    }
    combo->ShowComboCounter(maxStep, level->GetTransform().Position());
    return false;
}

void CheeringSystem::Update() {
    engine::GameObject* cheering = _lastCheering.Get();
    if (!cheering || !cheering->ActiveSelf()) return;
    const IGameplayStateSource* gameplay = _incrementalGameplay.Get();
    // A missing gameplay source counts as play having stopped, so the effect is switched off
    // rather than left on screen.
    if (!gameplay || !gameplay->IsInGameplayState()) cheering->SetActive(false);
}

}  // namespace Tierfall
