// The tuning the board code reads from the configuration root, with the documented defaults when a value
// is not configured (or its record does not carry it yet).
#pragma once

#include <memory>

namespace engine {
class PhysicMaterial;
}

namespace Tierfall {

class GameData;

// The configuration root of the game-settings system, or null when none is registered.
const GameData* CurrentGameData();

// The balls' shared physic material (friction and bounce from the physics configuration); null when no game
// settings are registered, which leaves the engine's default material.
std::shared_ptr<engine::PhysicMaterial> PiecePhysicMaterial();

// Half-width of the shooter lane (the shooter configuration's clampXPosition).
float ClampXPosition(const GameData* gameData);

// The visuals data's timings of the board clean-ups.
struct ContinueAnimData {
    float percentageBallsToDelete = 0.0f;
    float timeBetweenExplosions = 0.2f;
    float explosionForce = 1000.0f;
    float explosionRadius = 2.0f;
};
float DestroyPiecesLowerThanTierTime(const GameData* gameData);  // default 5 s
float TimeBetweenExplosions(const GameData* gameData);           // default 0.2 s
ContinueAnimData DeathAndContinueAnimData(const GameData* gameData);

// Coins paid by one coin-carrying ball.
int RewardedCoinsAmount(const GameData* gameData);

// The debug switch that plays every level's intro.
bool ShowIntroLevel();

}  // namespace Tierfall
