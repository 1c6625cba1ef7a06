// Owns the column of boards: builds each from the board template one under the other, keeps the live ones
// in order (the first is the board being played) and knows which board play is moving to.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ObjRef.h"
#include "game/board/ILevel.h"
#include "game/level/Level.h"

namespace Tierfall {

class BoardPersistenceManager;
class IShooterBoosters;
class PiecesManager;
class VirtualCameraController;

class LevelsManager : public ILevelsManager {
public:
    // Scene wiring.
    void SetLevelTemplate(Level* levelTemplate) { _levelTemplate = levelTemplate; }
    void SetPiecesManager(PiecesManager* piecesManager);
    void SetBoostersManager(IShooterBoosters* boostersManager);

    Level* GenerateLevel(int levelNumber, const LevelData& levelData, BoardPersistenceManager* boardPersistenceManager,
                         VirtualCameraController* cameraController, bool isFirstLevel, bool goToNextLevel);
    void ResetLevels();
    // Takes the first board off the list and destroys it after time seconds.
    void DestroyLevel(float time);

    // The board being played, or null before the first board is built.
    Level* GetCurrentLevel() const override;
    Level* GetGoToLevel() const;
    glm::vec3 NextLevelLocator() const;
    Level* GetNextLevel() const override;
    int LevelCount() const override { return static_cast<int>(_levels.size()); }
    Level* LevelAt(int index) const override;
    const std::vector<engine::ObjRef<Level>>& Levels() const { return _levels; }
    const glm::vec3& NextPos() const { return _nextPos; }

    engine::ObjRef<Level> _goToLevel;

private:
    engine::ObjRef<Level> _levelTemplate;
    engine::ObjRef<PiecesManager> _piecesManager;
    engine::ObjRef<IShooterBoosters> _boostersManager;
    std::vector<engine::ObjRef<Level>> _levels;
    glm::vec3 _nextPos{0.0f};
};

}  // namespace Tierfall
