/*
 * Carries out the testers' actions on the running game. Most reach it through the shared
 * ShortCutTargets, looked up anew at each run; the two debug flags and the camera shake go through
 * the service locator or the main camera instead, and the time scale goes straight to the engine.
 * Execute tests what it looked up before using it, since a press can come when there is no board
 * or no player data.
 */
#include "game/debug/ShortCutActions.h"

#include <cstdio>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/base/Currency.h"
#include "game/base/DebugLogger.h"
#include "game/board/Piece.h"
#include "game/board/PiecesManager.h"
#include "game/data/GameSettings.h"
#include "game/data/PlayerData.h"
#include "game/frame/GameSettingsSystem.h"
#include "game/frame/ServiceLocator.h"
#include "game/level/Level.h"
#include "game/level/LevelsManager.h"
#include "game/presentation/ScreenShaker.h"
#include "game/shooter/CheeringSystem.h"
#include "game/shooter/Shooter.h"

namespace Tierfall {

namespace {

// Null both when the settings system is not registered and when its settings are not a
// GameSettings.
GameDebugSettings* DebugSettings() {
    auto* system = Ostrel::ServiceLocator::GetSystem<Ostrel::GameSettingsSystem>();
    auto* settings = system ? dynamic_cast<GameSettings*>(system->Settings()) : nullptr;
    return settings ? &settings->GameDebugSettings() : nullptr;
}

// Takes the flag as a pointer to member, so one function serves each bool in GameDebugSettings.
// The log line is built after the flip and so names the new state.
void Toggle(bool GameDebugSettings::*flag, const char* name) {
    GameDebugSettings* debug = DebugSettings();
    if (!debug) {
        engine::Debug::LogWarning(std::string("debug: no game settings; ") + name + " is not switched");
        return;
    }
    debug->*flag = !(debug->*flag);
    DebugLogger::Log(std::string("debug: ") + name + (debug->*flag ? " on" : " off"));
}

// One decimal, as the scale is stepped.
std::string Scale(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

Level* CurrentBoard(const ShortCutTargets& targets) {
    const LevelsManager* levels = targets.levelsManager.Get();
    return levels ? levels->GetCurrentLevel() : nullptr;
}

}  // namespace

// Places a ball made from the board's target where a random ball lies. Boosters and balls that are
// not idle are left out of the choice.
void WinLevelShortCut::Execute() {
    PiecesManager* pieces = _targets.piecesManager.Get();
    Level* board = CurrentBoard(_targets);
    if (!pieces || !board) return;
    std::vector<Piece*> onBoard;
    for (const auto& ref : pieces->GetPieces())
        if (Piece* piece = ref.Get(); piece && piece->IsIdle() && !piece->IsBooster()) onBoard.push_back(piece);
    // The new ball takes the place of one already there; an empty board has no such place.
    if (onBoard.empty()) return;
    // The index counts on Range leaving out its upper bound: with 4 balls the valid indices are 0
    // to 3. The list is known not to be empty here.
    const Piece* model = onBoard[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(onBoard.size())))];
    const engine::Transform& at = model->GetTransform();
    pieces->CreatePlayablePiece(board->Target(), at.Position(), at.Rotation(), -1);
}

void LoseLevelShortCut::Execute() {
    PiecesManager* pieces = _targets.piecesManager.Get();
    // The manager is asked first, so a press at a moment when it does not allow a game over has no
    // effect.
    if (pieces && pieces->CanBeGameOver()) pieces->GameOver();
}

void PhysicsSleepAlertShortCut::Execute() { Toggle(&GameDebugSettings::physicsSleepAlert, "physics sleep alert"); }

void AutomaticShooterShortCut::Execute() { Toggle(&GameDebugSettings::automaticShooter, "automatic shooter"); }

float TimeScaleShortCut::NextScale() const {
    const float scale = engine::Time::TimeScale();
    // Only the way down is clamped: 1.0 steps up to 1.1, while 0.0 stays at 0.0 instead of going
    // negative.
    return _increase ? scale + STEP : std::max(0.0f, scale - STEP);
}

void TimeScaleShortCut::Execute() {
    engine::Time::SetTimeScale(NextScale());
    // The scale is read back after it is set, so the log shows the value in force and not the one
    // asked for.
    DebugLogger::Log("debug: time scale " + Scale(engine::Time::TimeScale()));
}

std::string TimeScaleShortCut::ShortCutInfo() const {
    // At a scale of 1.0 the increasing one reads "Increase Time Scale by 0.1 : 1.0 => 1.1".
    return std::string(_increase ? "Increase" : "Decrease") + " Time Scale by " + Scale(STEP) + " : " +
           Scale(engine::Time::TimeScale()) + " => " + Scale(NextScale());
}

void CameraShakeShortCut::Execute() {
    engine::Camera* camera = engine::Camera::Main();
    ScreenShaker* shaker = camera ? camera->GetGameObject().GetComponent<ScreenShaker>() : nullptr;
    // The shaker on the main camera comes first; the registered system is the fallback when there
    // is no camera or it has no shaker.
    if (!shaker) shaker = Ostrel::ServiceLocator::GetSystem<ScreenShaker>();
    if (shaker) shaker->Shake(false);
}

void AddCoinsShortCut::Execute() {
    if (_targets.playerData) _targets.playerData->CurrenciesData().AddResources(Currency(CurrencyType::Coins, AMOUNT));
}

void RemoveCoinsShortCut::Execute() {
    if (!_targets.playerData) return;
    // A false result is reported as too few coins, so the tester can see why the balance did not
    // move.
    if (!_targets.playerData->CurrenciesData().RemoveResources(Currency(CurrencyType::Coins, AMOUNT)))
        DebugLogger::Log("debug: fewer than " + std::to_string(AMOUNT) + " coins; none removed");
}

void CheeringShortCut::Execute() {
    // The range starts at 0 here, so a finished chain of length 0 can be tried too; the combo
    // below starts at 1.
    if (CheeringSystem* cheering = _targets.cheeringSystem.Get())
        cheering->SetChainReactionFinished(engine::Random::Range(0, 10));
}

void ComboCounterShortCut::Execute() {
    if (CheeringSystem* cheering = _targets.cheeringSystem.Get()) cheering->SetChainReaction(engine::Random::Range(1, 10));
}

std::string InfoShortCuts::Listing() const {
    std::string text = "SHORTCUTS:\n";
    // The list holds this shortcut as well, so the listing includes its own line.
    for (const auto& shortCut : _list)
        text += std::string(engine::KeyCodeName(shortCut->Key())) + " -> " + shortCut->GetShortCutInfo() + "\n";
    return text;
}

void InfoShortCuts::Execute() { engine::Debug::Log(Listing()); }

void ResetStateShortCut::Execute() {
    if (_targets.playerData) _targets.playerData->ResetData();
}

void FeatureShortCut::Execute() {
    // The panel greys out a shortcut without a hook, but GameDebugOptions can still force it; it
    // then logs a warning instead of calling an empty function, which would throw.
    if (_action) {
        _action();
        return;
    }
    engine::Debug::LogWarning("debug: \"" + _info + "\" " + Unavailable());
}

// The key is found by counting up from Alpha0, so tier 3 gets the code three above it. This holds
// only for single digits and while the digit codes are consecutive.
PieceInShooterShortCut::PieceInShooterShortCut(const ShortCutTargets& targets, int tier)
    : ShortCut(static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha0) + tier)),
      _targets(targets),
      _tier(tier) {}

void PieceInShooterShortCut::Execute() {
    Level* board = CurrentBoard(_targets);
    if (Shooter* shooter = board ? board->GetShooter() : nullptr) shooter->ChangePieceInShooter(_tier);
}

}  // namespace Tierfall
