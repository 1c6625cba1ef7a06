/*
 * Builds boards as copies of one template and keeps them as a queue. GenerateLevel appends at the
 * back and moves the build position to the new board's locator; DestroyLevel removes from the
 * front, which makes the following board the current one. Both can change the board play is
 * heading for.
 */
#include "game/level/LevelsManager.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/board/PiecesManager.h"
#include "game/shooter/ShooterServices.h"

namespace Tierfall {

void LevelsManager::SetPiecesManager(PiecesManager* piecesManager) { _piecesManager = piecesManager; }
void LevelsManager::SetBoostersManager(IShooterBoosters* boostersManager) { _boostersManager = boostersManager; }

Level* LevelsManager::GenerateLevel(int levelNumber, const LevelData& levelData,
                                    BoardPersistenceManager* boardPersistenceManager,
                                    VirtualCameraController* cameraController, bool isFirstLevel, bool goToNextLevel) {
    const Level* levelTemplate = _levelTemplate.Get();
    if (!levelTemplate) {
        engine::Debug::LogError("LevelsManager: no board template; board " + std::to_string(levelNumber) +
                                " is not built");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(levelTemplate->GetGameObject(), _nextPos,
                                                   glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &GetTransform());
    copy->SetName("Level " + std::to_string(levelNumber));
    // The template is kept switched off; its copies play.
    copy->SetActive(true);
    Level* level = copy->GetComponent<Level>();
    level->Init(levelNumber, levelData, _piecesManager.Get(), _boostersManager.Get(), boardPersistenceManager,
                cameraController, isFirstLevel);
    _levels.emplace_back(level);
    // Picks the board after the front one, not necessarily the new one: with boards 1 and 2
    // listed, building 3 still targets 2.
    if (goToNextLevel && _levels.size() > 1) _goToLevel = _levels[1];
    _nextPos = level->GetNextLevelPos();
    return level;
}

void LevelsManager::ResetLevels() {
    // The counter is no index: each call removes the front entry, so three boards take three
    // calls.
    for (size_t i = _levels.size(); i > 0; --i) DestroyLevel(0.0f);
    _levels.clear();
    _goToLevel = nullptr;
    _nextPos = glm::vec3(0.0f);
}

void LevelsManager::DestroyLevel(float time) {
    if (_levels.empty()) return;
    Level* level = _levels.front().Get();
    // Unlisted before the delayed destruction, so a board waiting out its time no longer counts as
    // current.
    _levels.erase(_levels.begin());
    if (level) engine::Destroy(&level->GetGameObject(), time);
    _goToLevel = _levels.empty() ? nullptr : _levels.front();
}

Level* LevelsManager::GetCurrentLevel() const {
    // Skips entries whose board is gone, so the result may lie behind the front entry; LevelAt
    // counts such entries and can return null for them.
    for (const auto& ref : _levels)
        if (Level* level = ref.Get()) return level;
    return nullptr;
}

Level* LevelsManager::GetGoToLevel() const {
    if (Level* level = _goToLevel.Get()) return level;
    return GetCurrentLevel();
}

glm::vec3 LevelsManager::NextLevelLocator() const {
    const Level* current = GetCurrentLevel();
    if (!current) {
        engine::Debug::LogError("LevelsManager: NextLevelLocator without a board");
        // With no board to ask, the position where the next one would be built stands in.
        return _nextPos;
    }
    return current->GetNextLevelPos();
}

Level* LevelsManager::GetNextLevel() const { return LevelAt(1); }

Level* LevelsManager::LevelAt(int index) const {
    if (index < 0 || index >= static_cast<int>(_levels.size())) return nullptr;
    return _levels[static_cast<size_t>(index)].Get();
}

}  // namespace Tierfall
