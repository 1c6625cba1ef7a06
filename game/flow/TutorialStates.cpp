/*
 * Holds the flow between a board's start and free play until the player touches the board. The
 * level variant first checks for a daily reward and hands over to it; otherwise a coroutine shows
 * the hint and, for a first board without shots, the overlay. The in-game variant shows its hint
 * at once and hides the boosters while it lasts. Both test for a touch on each update, and exit
 * undoes what entry put on the display.
 */
#include "game/flow/TutorialStates.h"

#include "game/board/Piece.h"
#include "game/board/PiecesManager.h"
#include "game/data/GameSettings.h"
#include "game/data/PlayerData.h"
#include "game/frame/GameSettingsSystem.h"
#include "game/frame/ServiceLocator.h"
#include "game/hud/Hud.h"
#include "game/level/BoardPersistenceManager.h"
#include "game/level/Level.h"
#include "game/meta/DailyRewardManager.h"

namespace Tierfall {

namespace {
// Input counts only while the board can be shot; the drag and release stay pending for the gameplay state.
bool TouchedBoard(IncrementalGameplay* gameplay) {
    PiecesManager* pieces = gameplay ? gameplay->GetPiecesManager() : nullptr;
    // The order matters: input is not read at all until the pieces manager allows a shot.
    return pieces && pieces->CanShoot() && gameplay->UpdateInput();
}

void ShowHudIfHidden(IncrementalGameplay* gameplay) {
    Hud* hud = gameplay ? gameplay->GetHud() : nullptr;
    if (hud && !hud->IsVisible()) hud->Show(false);
}
}  // namespace

void TutorialLevelState::Awake() {
    auto* system = Ostrel::ServiceLocator::GetSystem<Ostrel::GameSettingsSystem>();
    // If the system or its settings are missing, _showIntroLevel keeps its default of false.
    if (auto* settings = system ? dynamic_cast<GameSettings*>(system->Settings()) : nullptr)
        _showIntroLevel = settings->DebugSettings().showIntroLevel;
}

void TutorialLevelState::OnEnter() {
    IncrementalGameplay* gameplay = Gameplay();
    const DailyRewardManager* dailyReward = gameplay ? gameplay->GetDailyRewardManager() : nullptr;
    _showDailyReward = dailyReward && dailyReward->ShowDailyReward();
    // No hint is started when a reward is due, since the first update already leaves for the
    // reward screen.
    if (_showDailyReward) return;
    _hintRoutine = StartCoroutine(HintRoutine());
}

bool TutorialLevelState::WantsTutorialOverlay(const PlayerProgressionData& progression) {
    return progression.CurrentBoardLevel() == 1 && progression.BallsShootInLevel() == 0;
}

engine::Routine TutorialLevelState::HintRoutine() {
    IncrementalGameplay* gameplay = Gameplay();
    BoardPersistenceManager* persistence = gameplay ? gameplay->GetBoardPersistenceManager() : nullptr;
    // The longer delay applies just to the intro level with no saved balls; otherwise the hint
    // comes on the next frame.
    if (_showIntroLevel && persistence && persistence->BallsCount() == 0) co_await engine::WaitForSeconds{_delayTutorial};
    else co_await engine::NextFrame{};
    if (gameplay) gameplay->ShowTutorial(true, _showDeadZone);
    ShowHudIfHidden(gameplay);

    PlayerData* player = gameplay ? gameplay->GetPlayerData() : nullptr;
    if (!_tutorialUi || !player || !WantsTutorialOverlay(player->PlayerProgressionData())) co_return;
    // After the board's start animation, once the target ball rests in its slot and the shooter is loaded.
    for (;;) {
        // Looked up again on each pass, because the gameplay or its pieces may go away while the
        // coroutine is suspended.
        gameplay = Gameplay();
        PiecesManager* pieces = gameplay ? gameplay->GetPiecesManager() : nullptr;
        if (!pieces) co_return;
        if (pieces->CanShoot()) break;
        co_await engine::NextFrame{};
    }
    // The loop can only be left with a pieces manager in hand, so gameplay is not null here.
    Level* level = gameplay->GetCurrentLevel();
    Piece* target = level ? level->TargetPiece() : nullptr;
    // Without a target piece the overlay still opens, but gets no transform to point at.
    if (TutorialUi* ui = _tutorialUi.Get()) ui->ShowTutorial(true, target ? &target->GetTransform() : nullptr);
}

std::string TutorialLevelState::OnUpdate() {
    if (_showDailyReward) return DAILY_REWARD;
    // This does not wait for the hint, so a quick player can start before it appears.
    return TouchedBoard(Gameplay()) ? GAMEPLAY_LEVEL : std::string();
}

void TutorialLevelState::OnExit() {
    // Stopped before the overlay is hidden, so a hint still waiting cannot open it after the state
    // has been left.
    _hintRoutine.Stop();
    _hintRoutine = {};
    if (TutorialUi* ui = _tutorialUi.Get(); ui && ui->IsShown()) ui->ShowTutorial(false);
    IncrementalGameplay* gameplay = Gameplay();
    if (_showDeadZone && gameplay) gameplay->ShowTutorial(false, false);
    if (Hud* hud = gameplay ? gameplay->GetHud() : nullptr) {
        // The display is hidden for the reward screen and shown in full when play follows.
        if (_showDailyReward) hud->HideAll();
        else hud->ShowAll();
    }
}

void TutorialInGameState::OnEnter() {
    IncrementalGameplay* gameplay = Gameplay();
    if (!gameplay) return;
    gameplay->ShowTutorial(true, _showDeadZone);
    ShowHudIfHidden(gameplay);
    if (Hud* hud = gameplay->GetHud()) hud->ShowBoosters(false);
}

std::string TutorialInGameState::OnUpdate() { return TouchedBoard(Gameplay()) ? GAMEPLAY_LEVEL : std::string(); }

void TutorialInGameState::OnExit() {
    IncrementalGameplay* gameplay = Gameplay();
    if (_showDeadZone && gameplay) gameplay->ShowTutorial(false, false);
    // Gives back the booster buttons that entry hid.
    if (Hud* hud = gameplay ? gameplay->GetHud() : nullptr) hud->ShowBoosters(true);
}

}  // namespace Tierfall
