/*
 * Works as a small state machine that takes at most one step per call of Update. The open shop
 * screen is the main state: without one a due visit may start, with one the next call claims a won
 * item, buys, moves to the next category or closes.
 */
#include "game/scenes/AutoplayShop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/flow/IncrementalGameplay.h"
#include "game/meta/ShopSystem.h"
#include "game/screens/ShopNewItemScreen.h"
#include "game/screens/ShopScreen.h"
#include "game/ui/UiSystem.h"

namespace Tierfall {

void AutoplayShop::OnBoardFinished() {
    if (_everyBoards <= 0) return;
    // With 3 set, boards 3, 6 and 9 make a visit due. The flag does not add up: two due boards
    // before the shop opens give one visit.
    if (++_boards % _everyBoards == 0) _due = true;
}

void AutoplayShop::Update(IncrementalGameplay& gameplay) {
    ShopScreen* screen = UiPackage::UiSystem::GetStackedUiScreen<ShopScreen>();
    if (!screen) {
        if (_inShop) _inShop = false;
        // The shop opens only from free play; a due visit waits for it.
        if (_due && gameplay.IsInGameplayState()) {
            _due = false;
            _inShop = true;
            _category = 0;
            _purchasesThisVisit = 0;
            ++_visits;
            gameplay.OnShop();
        }
        return;
    }
    if (screen->IsBusy()) return;
    if (ShopNewItemScreen* overlay = screen->_shopNewItemScreen.Get(); overlay && overlay->IsShown()) {
        overlay->OnClaimButtonClicked();
        return;
    }
    ShopSystem* shop = screen->System();
    if (!shop) {
        screen->Cancel();
        return;
    }
    UiPackage::UiButton* pay = screen->_shopPaymentPicker.Get();
    const bool canPay = pay && pay->GetGameObject().ActiveSelf() && pay->Interactable();
    if (canPay && _purchasesThisVisit < MAX_PURCHASES_PER_VISIT) {
        ++_purchasesThisVisit;
        ++_purchases;
        screen->RequestPurchase();
        return;
    }
    // This category is done: the next one, or close.
    const auto& categories = shop->ShopData().categories;
    // With three categories the index goes to 1, then 2, and at 3 the shop closes. Once the
    // purchase cap is reached, the remaining categories are still shown in turn.
    if (++_category < static_cast<int>(categories.size())) {
        shop->ShowCategory(&categories[_category]);
        screen->ShowCategory(shop->currentCategory());
        return;
    }
    engine::Debug::Log("autoplay: shop visit " + std::to_string(_visits) + " done, " + std::to_string(_purchases) +
                       " purchases so far");
    screen->Cancel();
}

}  // namespace Tierfall
