/*
 * Brings the configuration from its assets into the running physics. Load only fills the records;
 * Init or Deserialize then pushes gravity, solver and ball friction values out. The materials are
 * shared and changed in place, so whoever holds them sees the new tuning.
 */
#include "game/data/GameSettings.h"

#include "engine/physics/Physics.h"

namespace Tierfall {

GameSettings::GameSettings()
    : _piecePhysicMaterial(std::make_shared<engine::PhysicMaterial>("PiecePhysicMaterial")),
      _shooterPhysicMaterial(std::make_shared<engine::PhysicMaterial>("ShooterPhysicMaterial")) {}

void GameSettings::Load() {
    (void)_gameData.Load();
    (void)_debugSettings.Load();
    (void)_levelsProgressiondata.Load();
}

// Only stores the data: the physics values follow with a later Init or Deserialize.
void GameSettings::SetGameData(const Tierfall::GameData& data) {
    _gameData = data;
}

void GameSettings::UpdateData() { UpdatePhysics(); }

void GameSettings::UpdatePhysics() {
    const PhysicsGameData& physics = _gameData.PhysicsData();
    engine::Physics::SetGravity(physics.Gravity());
    engine::Physics::SetSleepThreshold(physics.sleepThreshold);
    engine::Physics::SetDefaultSolverIterations(physics.defaultSolverIterations);
    _piecePhysicMaterial->SetDynamicFriction(physics.dynamicFriction);
    _piecePhysicMaterial->SetStaticFriction(physics.staticFriction);
    _piecePhysicMaterial->SetBounciness(physics.bounciness);
}

void GameSettings::OnDataChanged() {
    // Physics is updated first, so the callback finds the new tuning in force.
    UpdateData();
    if (OnDataChangedCallback) OnDataChangedCallback();
}

std::string GameSettings::Serialize() const {
    return _projectData.Serialize() + _gameData.Serialize() + _levelsProgressiondata.Serialize();
}

std::unique_ptr<ISerializable> GameSettings::Deserialize(const std::string& typeClass, const std::string& json) {
    (void)_projectData.Deserialize(typeClass, json);
    (void)_gameData.Deserialize(typeClass, json);
    (void)_levelsProgressiondata.Deserialize(typeClass, json);
    // Runs even when no record accepted the pair.
    OnDataChanged();
    return nullptr;
}

}  // namespace Tierfall
