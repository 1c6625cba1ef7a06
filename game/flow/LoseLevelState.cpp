/*
 * Plays the loss of a board and then acts on the player's choice. Entry starts a coroutine that
 * sweeps a grey line down over the pieces, waits, and opens the failure screen. The screen's two
 * buttons set flags, and the update turns a set flag into a restart, a continue or a revive,
 * clearing the grey first. Leaving stops the coroutine and closes the screen.
 */
#include "game/flow/LoseLevelState.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/board/Piece.h"
#include "game/board/PiecesManager.h"
#include "game/board/render/PieceRenderer.h"
#include "game/data/GameSettings.h"
#include "game/data/PlayerData.h"
#include "game/level/Level.h"

namespace Tierfall {

void LoseLevelState::OnEnter() {
    // The flags must be cleared before the coroutine starts, or a choice from an earlier loss
    // would be acted on at the first update.
    _noThanksButtonEvent = false;
    _reviveButtonEvent = false;
    _failScreenOpen = false;
    GameSettings* settings = Gameplay() ? Gameplay()->GetGameSettings() : nullptr;
    const float duration = settings ? settings->GameData().VisualLevelData().boardDeathAnimData.boardDeathAnimTime : 0.5f;
    _routine = StartCoroutine(FailureAnimation(duration));
}

// Activating switches the grey effect on at height y; later calls just move the line. The piece
// list is read afresh on each call, and pieces that are gone or have no renderer are skipped.
void LoseLevelState::SetGreyLine(float y, bool activate) {
    PiecesManager* pieces = Gameplay() ? Gameplay()->GetPiecesManager() : nullptr;
    if (!pieces) return;
    for (const auto& ref : pieces->GetPieces()) {
        Piece* piece = ref.Get();
        PieceRenderer* renderer = piece ? piece->GetPieceRenderer() : nullptr;
        if (!renderer) continue;
        if (activate) renderer->ActivateGreyScale(y);
        else renderer->UpdateGreyScale(y);
    }
}

void LoseLevelState::ClearGrey() {
    PiecesManager* pieces = Gameplay() ? Gameplay()->GetPiecesManager() : nullptr;
    if (!pieces) return;
    for (const auto& ref : pieces->GetPieces())
        if (Piece* piece = ref.Get())
            if (PieceRenderer* renderer = piece->GetPieceRenderer()) renderer->DeactivateGreayScale();
}

engine::Routine LoseLevelState::FailureAnimation(float duration) {
    IncrementalGameplay* gameplay = Gameplay();
    Level* level = gameplay ? gameplay->GetCurrentLevel() : nullptr;
    const float startY = level ? level->GetLevelTopPos().y : 0.0f;
    const float endY = level ? level->GetLevelPos().y : 0.0f;
    GameSettings* settings = gameplay ? gameplay->GetGameSettings() : nullptr;
    SetGreyLine(startY, true);
    float elapsed = 0.0f;
    // A duration of zero or less skips the loop, so the division below never sees zero.
    while (elapsed < duration) {
        elapsed += engine::Time::DeltaTime();
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        const float k = settings ? settings->GameData().VisualLevelData().boardDeathAnimData.boardDeathAnimCurve.Evaluate(t) : t;
        // The curve value blends from the top to the board's position: from 10 to 2, a value of
        // 0.25 puts the line at 8.
        SetGreyLine(startY + (endY - startY) * k, false);
        co_await engine::NextFrame{};
    }
    // Sets the line exactly at the end position, whatever the curve returns at 1 and even if the
    // loop did not run.
    SetGreyLine(endY, false);
    co_await engine::WaitForSeconds{_delayFailScreen};

    PlayerData* player = gameplay ? gameplay->GetPlayerData() : nullptr;
    const int score = player ? player->PlayerProgressionData().ScoreInMatch() : 0;
    const int best = player ? player->PlayerProgressionData().BestScore() : 0;
    // The buttons may outlive this state, so their callbacks hold a reference and check it.
    engine::ObjRef<LoseLevelState> self(this);
    if (FlowScreens* screens = Screens()) {
        screens->OpenFailureScreen(
            score, best,
            [self] {
                if (LoseLevelState* state = self.Get()) state->_noThanksButtonEvent = true;
            },
            [self] {
                if (LoseLevelState* state = self.Get()) state->_reviveButtonEvent = true;
            });
    }
    _failScreenOpen = true;
    co_await engine::NextFrame{};
}

std::string LoseLevelState::OnUpdate() {
    IncrementalGameplay* gameplay = Gameplay();
    if (!gameplay) return {};
    // "No thanks" is tested first, so it wins if both flags are set before the same update.
    if (_noThanksButtonEvent) {
        ClearGrey();
        GameSettings* settings = gameplay->GetGameSettings();
        // Missing settings count as the reset flow; any configured flow other than
        // RESET_PROGRESSION continues the level instead.
        const bool reset = !settings ||
                           settings->GameData().GameFlowData().loseFlow == GameFlowData::LoseFlow::RESET_PROGRESSION;
        if (reset) {
            gameplay->RestartProgression();
            return RESTART_PROGRESSION;
        }
        gameplay->ContinueLevel();
        return CONTINUE_LEVEL;
    }
    if (_reviveButtonEvent) {
        ClearGrey();
        gameplay->ReviveLevel();
        return CONTINUE_LEVEL;
    }
    return {};
}

void LoseLevelState::OnExit() {
    // Stopped first, so a state left during the animation cannot open the failure screen
    // afterwards.
    _routine.Stop();
    _failScreenOpen = false;
    if (FlowScreens* screens = Screens()) screens->CloseFailureScreen();
}

}  // namespace Tierfall
