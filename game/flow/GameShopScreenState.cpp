/*
 * Prepares the shop and its screen on entry, then waits for a single flag that OnUpdate turns into
 * the cancel transition. The flag is raised by the screen's close action, or by OnEnter itself
 * when the shop cannot open. Entry and exit form a pair around the board's balls: their ids are
 * saved before the screen is stacked, and the balls are updated after it is removed.
 */
#include "game/flow/GameShopScreenState.h"

#include "engine/core/Log.h"
#include "game/board/PiecesManager.h"
#include "game/frame/ServiceLocator.h"
#include "game/level/Level.h"
#include "game/level/LevelsManager.h"
#include "game/meta/ShopSystem.h"
#include "game/screens/ShopScreen.h"
#include "game/ui/UiSystem.h"

namespace Tierfall {

ShopSystem* GameShopScreenState::GetShopSystem() {
    // Looked up on first use and kept; a failed lookup is tried again on the next call.
    if (!_shopSystem.Get()) _shopSystem = Ostrel::ServiceLocator::GetSystem<ShopSystem>();
    return _shopSystem.Get();
}

void GameShopScreenState::OnEnter() {
    _cancel = false;
    ShopSystem* shop = GetShopSystem();
    ShopScreen* screen = UiPackage::UiSystem::GetScreen<ShopScreen>();
    if (!shop || !screen) {
        engine::Debug::LogError("GameShopScreenState: no shop system or shop screen; the shop closes at once");
        _cancel = true;
        return;
    }
    // The grid is built the first time the shop opens.
    if (screen->System() != shop) screen->CreateVisualShop(shop);
    shop->InitLevel();
    engine::ObjRef<GameShopScreenState> self(this);
    screen->Init([self] {
        if (GameShopScreenState* state = self.Get()) state->Close();
    });
    IncrementalGameplay* gameplay = Gameplay();
    PiecesManager* pieces = gameplay ? gameplay->GetPiecesManager() : nullptr;
    // The preview shows the balls the shooter hands out next on this board.
    std::vector<PieceValue> upcoming;
    // The list stays empty when there is no gameplay, level or shooter data, and the screen is
    // still opened with it.
    if (LevelsManager* levels = gameplay ? gameplay->GetLevelsManager() : nullptr)
        if (Level* level = levels->GetCurrentLevel(); level && level->ShooterData())
            for (int i = 0; i < level->ShooterData()->GetNumPieces(); ++i)
                upcoming.push_back(level->ShooterData()->GetShooterPieceData(i));
    screen->Init(std::move(upcoming), pieces);
    if (pieces) pieces->SaveBallsIdBeforeShop();
    UiPackage::UiSystem::StackUiScreen<ShopScreen>();
}

std::string GameShopScreenState::OnUpdate() { return _cancel ? TRANSITION_CANCEL : std::string(); }

void GameShopScreenState::OnExit() {
    // OnEnter can return before the screen is stacked, so it is removed only if it is there.
    if (UiPackage::UiSystem::GetStackedUiScreen<ShopScreen>()) UiPackage::UiSystem::RemoveUiScreen<ShopScreen>();
    IncrementalGameplay* gameplay = Gameplay();
    if (PiecesManager* pieces = gameplay ? gameplay->GetPiecesManager() : nullptr) pieces->UpdateBallsAfterShopClosed();
}

}  // namespace Tierfall
