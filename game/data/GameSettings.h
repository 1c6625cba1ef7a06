// The designers' configuration asset: the GameData root, the level table, the project settings and the
// debug switches, read from assets/config/; it applies the physics tuning to the world and the ball material.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/physics/PhysicMaterial.h"
#include "game/data/GameData.h"
#include "game/data/GameDebugSettings.h"
#include "game/data/ISerializable.h"
#include "game/data/LevelsProgressionData.h"
#include "game/data/ProjectData.h"
#include "game/frame/GameSettingsSystem.h"

namespace Tierfall {

class GameSettings : public Ostrel::GameSettingsBase, public ISerializable {
public:
    GameSettings();

    // Reads the assets; a missing or broken one is logged and its defaults stay.
    void Load();
    // Applies the physics tuning.
    void Init() { UpdateData(); }

    // Called after the configuration changed (the settings observer sets it).
    std::function<void()> OnDataChangedCallback;

    Tierfall::GameDebugSettings& DebugSettings() { return _debugSettings; }
    Tierfall::GameDebugSettings& GameDebugSettings() { return _debugSettings; }
    Tierfall::ProjectData& ProjectData() { return _projectData; }
    Tierfall::GameData& GameData() { return _gameData; }
    void SetGameData(const Tierfall::GameData& data);
    Tierfall::LevelsProgressionData& LevelsProgressiondata() { return _levelsProgressiondata; }
    // The balls' and the shooter's shared materials.
    const std::shared_ptr<engine::PhysicMaterial>& PiecePhysicMaterial() const { return _piecePhysicMaterial; }
    const std::shared_ptr<engine::PhysicMaterial>& ShooterPhysicMaterial() const { return _shooterPhysicMaterial; }

    // The project settings, the configuration root and the level table, joined without separator.
    std::string Serialize() const override;
    std::string Serialize(const std::string&, const std::string&) const override { return Serialize(); }
    // Offers the pair to the project settings, the configuration root and the level table in turn, then
    // applies the change; returns nothing.
    std::unique_ptr<ISerializable> Deserialize(const std::string& typeClass, const std::string& json) override;

private:
    void UpdateData();
    void UpdatePhysics();
    void OnDataChanged();

    Tierfall::GameDebugSettings _debugSettings;
    std::shared_ptr<engine::PhysicMaterial> _piecePhysicMaterial;
    std::shared_ptr<engine::PhysicMaterial> _shooterPhysicMaterial;
    Tierfall::ProjectData _projectData;
    Tierfall::GameData _gameData;
    Tierfall::LevelsProgressionData _levelsProgressiondata;
};

}  // namespace Tierfall
