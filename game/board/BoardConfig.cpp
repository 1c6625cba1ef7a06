/*
 * Answers the board code's tuning questions from the registered game settings, with a fallback for
 * each link that may be absent. The settings are looked up anew on each call and nothing is cached
 * here. Getters that take a GameData accept null, so the result of CurrentGameData can be passed
 * straight in.
 */
#include "game/board/BoardConfig.h"

#include "game/data/GameSettings.h"
#include "game/frame/GameSettingsSystem.h"
#include "game/frame/ServiceLocator.h"

namespace Tierfall {

namespace {

GameSettings* CurrentSettings() {
    auto* system = Ostrel::ServiceLocator::GetSystem<Ostrel::GameSettingsSystem>();
    // Null also when the system holds no settings or settings of another type, so callers need
    // only one check.
    return system ? dynamic_cast<GameSettings*>(system->Settings()) : nullptr;
}

// The shooter and visuals records are filled in by their own features; until a field exists there, the
// documented default stands in for it.
template <class Record>
float ClampOf(const Record& record) {
    // The test depends on Record, so the untaken branch is dropped at compile time; outside a
    // template a missing field would not compile.
    if constexpr (requires { record.clampXPosition; }) return record.clampXPosition;
    else return 3.5f;
}

template <class Record>
float LowerTierTimeOf(const Record& record) {
    if constexpr (requires { record.destroyPiecesLowerThanTier; }) return record.destroyPiecesLowerThanTier;
    else return 5.0f;
}

template <class Record>
float BetweenExplosionsOf(const Record& record) {
    if constexpr (requires { record.timeBetweenExplosions; }) return record.timeBetweenExplosions;
    else return 0.2f;
}

template <class Record>
ContinueAnimData ContinueOf(const Record& record) {
    ContinueAnimData data;
    // Only the outer field is probed: a record that has it must carry all four members, or the
    // build fails.
    if constexpr (requires { record.deathAndCotinueAnimData; }) {
        const auto& anim = record.deathAndCotinueAnimData;
        data.percentageBallsToDelete = anim.percentageBallsToDelete;
        data.timeBetweenExplosions = anim.timeBetweenExplosions;
        data.explosionForce = anim.explosionForce;
        data.explosionRadius = anim.explosionRadius;
    }
    return data;
}

}  // namespace

const GameData* CurrentGameData() {
    GameSettings* settings = CurrentSettings();
    return settings ? &settings->GameData() : nullptr;
}

std::shared_ptr<engine::PhysicMaterial> PiecePhysicMaterial() {
    GameSettings* settings = CurrentSettings();
    return settings ? settings->PiecePhysicMaterial() : nullptr;
}

// The 3.5 here covers a null gameData, the one in ClampOf a missing field; change both together.
float ClampXPosition(const GameData* gameData) { return gameData ? ClampOf(gameData->ShooterData()) : 3.5f; }

float DestroyPiecesLowerThanTierTime(const GameData* gameData) {
    return gameData ? LowerTierTimeOf(gameData->VisualLevelData()) : 5.0f;
}

float TimeBetweenExplosions(const GameData* gameData) {
    return gameData ? BetweenExplosionsOf(gameData->VisualLevelData()) : 0.2f;
}

ContinueAnimData DeathAndContinueAnimData(const GameData* gameData) {
    return gameData ? ContinueOf(gameData->VisualLevelData()) : ContinueAnimData{};
}

int RewardedCoinsAmount(const GameData* gameData) {
    return gameData ? gameData->RewardedCoinsData().rewardedCoinsAmount : 0;
}

bool ShowIntroLevel() {
    GameSettings* settings = CurrentSettings();
    return settings && settings->GameDebugSettings().showIntroLevel;
}

}  // namespace Tierfall
