/*
 * Runs the shop screen: fills the grid with one category's skins, chooses between the coin and the
 * video button, and carries a purchase through the prize wheel. Either button leads to
 * RequestPurchase, which locks the controls and starts the wheel; the wheel's end event comes back
 * to OnSpinningWheel, which hands the reward to the shop, selects and presents the skin, and
 * unlocks. While _busy is set, leaving, changing category and payment updates are refused. The
 * shop's own events refresh the cells, the payment and the previews. CreateVisualShop has to come
 * before the grid can be shown, as it stores the shop.
 */
#include "game/screens/ShopScreen.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/board/PiecesData.h"
#include "game/data/PlayerData.h"
#include "game/data/Strings.h"
#include "game/meta/ShopSystem.h"
#include "game/platform/ads/PlatformManager.h"
#include "game/screens/Shop3DScreen.h"
#include "game/screens/ShopNewItemScreen.h"
#include "game/screens/ShopSpinningWheel.h"
#include "game/screens/SkinVisual.h"

namespace Tierfall {

void ShopScreen::Init(std::function<void()> onCancelButton) {
    _initializer = std::move(onCancelButton);
    engine::ObjRef<ShopScreen> self(this);
    if (UiPackage::UiButton* cancel = _cancelButton.Get())
        cancel->Init([self] {
            if (ShopScreen* screen = self.Get()) screen->Cancel();
        }, true);
}

void ShopScreen::Cancel() {
    // Leaving is refused while the wheel runs, since its result is handled by this screen.
    if (_busy) return;
    if (_initializer) _initializer();
}

// Puts the preview, overlay and wheel into their starting state. It may be called again: the
// overlay and wheel are switched off each time, while the wheel is subscribed to only once.
void ShopScreen::Init(std::vector<PieceValue> upcomingValues, PiecesManager* piecesManager) {
    if (Shop3DScreen* preview = _shop3DScreen.Get()) preview->Init(std::move(upcomingValues), piecesManager);
    if (ShopNewItemScreen* overlay = _shopNewItemScreen.Get()) overlay->Hide();
    ShopSpinningWheel* wheel = _shopSpinningWheel.Get();
    if (wheel) wheel->GetGameObject().SetActive(false);
    // A second subscription would run OnSpinningWheel twice for one spin and so hand out the
    // reward twice.
    if (wheel && !_wheelSubscribed) {
        _wheelSubscribed = true;
        engine::ObjRef<ShopScreen> self(this);
        wheel->OnSpinningWheelEnd.Add([self](const ShopSpinningReward& reward, int32_t price) {
            if (ShopScreen* screen = self.Get()) screen->OnSpinningWheel(reward, price);
        });
    }
}

void ShopScreen::SubscribeToShop() {
    ShopSystem* shop = _shopSystem.Get();
    // The flag is set only once there is a shop, so a call without one can be repeated later, and
    // repeated calls do not double the handlers.
    if (!shop || _shopSubscribed) return;
    _shopSubscribed = true;
    engine::ObjRef<ShopScreen> self(this);
    shop->OnShopChanged.Add([self] {
        if (ShopScreen* screen = self.Get()) screen->UpdateShopView();
    });
    shop->OnPaymentChanged.Add([self] {
        if (ShopScreen* screen = self.Get()) screen->UpdatePayment();
    });
    shop->OnPreviewBallsChanged.Add([self] {
        if (ShopScreen* screen = self.Get()) screen->Update3dShop();
    });
    shop->OnPreviewBackgroundChanged.Add([self](int32_t id) {
        if (ShopScreen* screen = self.Get()) screen->UpdateSkinPreview(id);
    });
}

void ShopScreen::CreateVisualShop(ShopSystem* shopSystem) {
    _shopSystem = shopSystem;
    engine::ObjRef<ShopScreen> self(this);
    if (UiPackage::UiButton* pay = _shopPaymentPicker.Get())
        pay->Init([self] {
            if (ShopScreen* screen = self.Get()) screen->RequestPurchase();
        }, true);
    if (UiPackage::RvButton* rv = _rvShopPayment.Get()) {
        // The button plays the video itself; its answer decides.
        rv->Init(nullptr, false);
        // The listener of an earlier call goes first; otherwise one finished video would request a
        // purchase for each time the shop was set up.
        rv->OnRVCompleted.Remove(_rvListener);
        _rvListener = rv->OnRVCompleted.Add([self](bool completed) {
            // A video that was not completed buys nothing.
            if (ShopScreen* screen = self.Get(); screen && completed) screen->RequestPurchase();
        });
    }
    for (size_t i = 0; i < _categoryButtons.size(); ++i)
        if (UiPackage::UiButton* button = _categoryButtons[i].Get())
            button->Init([self, i] {
                ShopScreen* screen = self.Get();
                ShopSystem* shop = screen ? screen->System() : nullptr;
                // There may be more buttons than categories; the surplus ones do nothing. The
                // index is checked at click time against the shop's current list.
                if (!shop || screen->IsBusy() || i >= shop->ShopData().categories.size()) return;
                shop->ShowCategory(&shop->ShopData().categories[i]);
                screen->ShowCategory(shop->currentCategory());
            }, true);
    SubscribeToShop();
    if (shopSystem && !shopSystem->ShopData().categories.empty())
        BuildCells(shopSystem->ShopData().categories.front());
}

void ShopScreen::BuildCells(const CategoryData& category) {
    // Kept as an address, which ShowCategory compares to decide whether to rebuild, so the
    // category has to stay where it is in the shop's data while it is shown.
    _shownCategory = &category;
    ShopSystem* shop = _shopSystem.Get();
    engine::ScrollRect* scroll = _scrollView.Get();
    engine::RectTransform* content = scroll ? scroll->Content() : nullptr;
    if (!content || !_skinVisualTemplate) return;
    // Leaving the group first: the cells of another category must not switch these off.
    for (const auto& ref : _skinVisuals)
        if (SkinVisual* cell = ref.Get()) {
            if (engine::Toggle* toggle = cell->_skinSelection.Get()) toggle->SetGroup(nullptr);
            engine::Destroy(&cell->GetGameObject());
        }
    _skinVisuals.clear();
    for (const ShopSkin& skin : category.skins) {
        // Disabled skins get no cell, so a position in _skinVisuals is a place in the grid and not
        // an index into category.skins.
        if (!skin.enabled) continue;
        SkinVisual* cell = _skinVisualTemplate(&content->GetGameObject());
        if (!cell) continue;
        cell->Initialize(skin, shop, _toggleGroup.Get());
        _skinVisuals.emplace_back(cell);
    }
}

void ShopScreen::OnShow() {
    ShopSystem* shop = _shopSystem.Get();
    if (!shop || shop->ShopData().categories.empty()) return;
    // Each opening starts at the first category again, whichever was shown last. The shop is
    // switched first, because the payment shown next is read from its current category.
    shop->ShowCategory(&shop->ShopData().categories.front());
    ShowCategory(shop->currentCategory());
    if (Shop3DScreen* preview = _shop3DScreen.Get()) preview->Show(true);
}

void ShopScreen::OnHide() {
    if (Shop3DScreen* preview = _shop3DScreen.Get()) {
        preview->DestroyBalls();
        preview->Show(false);
    }
}

void ShopScreen::ShowCategory(const CategoryData* categoryData) {
    if (!categoryData) return;
    // Cells are rebuilt only for a different category; showing the same one again just refreshes
    // the title, scroll position and payment.
    if (categoryData != _shownCategory) BuildCells(*categoryData);
    if (_skinVisuals.empty()) return;
    if (!IsVisible()) Show(false);
    if (engine::Text* title = _categoryTitle.Get()) title->SetText(Strings::Get(categoryData->title));
    ShopSystem* shop = _shopSystem.Get();
    // Scrolls to the skin in use. If several cells count as used the last one wins, and if none
    // does the list goes to its first row.
    int idx = 0;
    for (size_t i = 0; i < _skinVisuals.size(); ++i)
        if (SkinVisual* cell = _skinVisuals[i].Get(); cell && cell->Skin() && shop && shop->SkinsData() &&
                                                      IsSkinUsed(*shop->SkinsData(), *cell->Skin()))
            idx = static_cast<int>(i);
    ScrollToIndex(idx);
    if (shop) DisplayPayment(shop->CurrentSkinsLeft(), shop->CurrentPrice());
}

// Gives the middle of the cell's row as a fraction of all rows, counted down from 1 at the top. If
// COLUMNS were 3, seven cells would make (7 + 2) / 3 = 3 rows; cell 4 lies in row 1, so the result
// is 1 - 1.5 / 3 = 0.5. At least one row is assumed, which avoids dividing by zero for an empty
// grid.
float ShopScreen::ScrollPositionFor(int idx, int cellCount) {
    const int rows = std::max(1, (cellCount + COLUMNS - 1) / COLUMNS);
    return 1.0f - (static_cast<float>(idx / COLUMNS) + 0.5f) / static_cast<float>(rows);
}

void ShopScreen::ScrollToIndex(int idx) {
    if (engine::ScrollRect* scroll = _scrollView.Get())
        scroll->SetNormalizedPosition({0.0f, ScrollPositionFor(idx, static_cast<int>(_skinVisuals.size()))});
}

void ShopScreen::DisplayPayment(int skinsLeft, int32_t cost) {
    // Remembered so that UpdatePayment can redo the choice with the same price when only the
    // payment has changed.
    _cost = cost;
    UiPackage::UiButton* pay = _shopPaymentPicker.Get();
    UiPackage::RvButton* rv = _rvShopPayment.Get();
    // With nothing left to win in the category, neither way of paying is offered.
    if (skinsLeft <= 0) {
        if (pay) pay->GetGameObject().SetActive(false);
        if (rv) rv->GetGameObject().SetActive(false);
        return;
    }
    ShopSystem* shop = _shopSystem.Get();
    PlayerData* player = shop ? shop->GetPlayerData() : nullptr;
    // Exactly one button shows: coins if the player can afford the price, otherwise the video.
    // Missing player data counts as unable to pay.
    const bool canPay = player && player->CurrenciesData().HasEnoughCoins(cost);
    if (pay) {
        pay->SetText(Strings::Format("shop.buy_price", {std::to_string(cost)}));
        pay->GetGameObject().SetActive(canPay);
    }
    if (rv) rv->GetGameObject().SetActive(!canPay);
}

void ShopScreen::UpdateShopView() {
    for (const auto& ref : _skinVisuals)
        if (SkinVisual* cell = ref.Get(); cell && cell->Skin()) cell->UpdateSkinVisual(&*cell->Skin());
}

void ShopScreen::UpdatePayment() {
    // Mid-purchase the buttons stay as the purchase left them.
    if (_busy) return;
    ShopSystem* shop = _shopSystem.Get();
    // Without a shop one skin is assumed to be left, so the buttons are not both hidden.
    DisplayPayment(shop ? shop->CurrentSkinsLeft() : 1, _cost);
}

void ShopScreen::UpdateButtonsVisibilty(bool active) {
    if (UiPackage::UiButton* cancel = _cancelButton.Get()) cancel->GetGameObject().SetActive(active);
}

void ShopScreen::RequestPurchase() {
    ShopSystem* shop = _shopSystem.Get();
    ShopSpinningWheel* wheel = _shopSpinningWheel.Get();
    if (!shop || !wheel || _busy) return;
    if (shop->CurrentSkinsLeft() <= 0) return;
    // One reward is asked for per wheel slice, so the wheel's size decides how many the shop
    // prepares.
    ShopPurchase purchase = shop->PreparePurchase(static_cast<int>(wheel->Slices().size()));
    // Leaves before anything is locked, as no spin would follow to unlock the controls again.
    if (purchase.rewards.empty()) return;
    EnableInteractivity(false);
    // Set before Play, because the wheel's end clears it; set afterwards, an end reported during
    // the call would leave the screen locked.
    _busy = true;
    wheel->Play(shop, std::move(purchase.rewards), purchase.price);
}

void ShopScreen::RequestPurchaseFree() {
    // Only starts the video. The purchase follows from the completion listener added in
    // CreateVisualShop.
    if (UiPackage::RvButton* rv = _rvShopPayment.Get()) rv->ShowRewardedVideo();
}

void ShopScreen::EnableInteractivity(bool enable) {
    if (UiPackage::UiButton* pay = _shopPaymentPicker.Get()) pay->SetInteractable(enable);
    if (UiPackage::RvButton* rv = _rvShopPayment.Get()) rv->SetInteractable(enable);
    UpdateButtonsVisibilty(enable);
    for (const auto& ref : _skinVisuals)
        if (SkinVisual* cell = ref.Get()) cell->EnableInteractivity(enable);
    for (const auto& ref : _categoryButtons)
        if (UiPackage::UiButton* button = ref.Get()) button->SetInteractable(enable);
    // Payment updates that arrived during the spin were dropped, so unlocking reads the remaining
    // skins and the price afresh.
    if (enable)
        if (ShopSystem* shop = _shopSystem.Get()) DisplayPayment(shop->CurrentSkinsLeft(), shop->CurrentPrice());
}

// Selects the skin through its cell, matching both id and type. Returns false if the shown
// category has no such cell, which leaves the selecting to the caller.
bool ShopScreen::SelectToggle(const ShopSkin& shopSkin) {
    for (size_t i = 0; i < _skinVisuals.size(); ++i) {
        SkinVisual* cell = _skinVisuals[i].Get();
        if (!cell || !cell->Skin() || cell->Skin()->id != shopSkin.id || cell->SkinType() != shopSkin.skinType) continue;
        cell->UpdateSkinVisual(&shopSkin);
        if (engine::Toggle* toggle = cell->_skinSelection.Get()) {
            // A toggle that is already on has no change to report, so its cell is told directly.
            if (toggle->IsOn()) cell->UpdateSelection(true, shopSkin, true);
            else toggle->SetIsOn(true);
        }
        ScrollToIndex(static_cast<int>(i));
        return true;
    }
    return false;
}

// Enlarges and animates the chosen cell and resets the others; a null skin matches no cell and so
// clears the highlight everywhere.
void ShopScreen::SelectSkin(const ShopSkin* shopSkin) {
    for (const auto& ref : _skinVisuals) {
        SkinVisual* cell = ref.Get();
        if (!cell) continue;
        const bool chosen = shopSkin && cell->Skin() && cell->Skin()->id == shopSkin->id &&
                            cell->SkinType() == shopSkin->skinType;
        cell->GetTransform().SetLocalScale(chosen ? glm::vec3(1.1f, 1.1f, 1.0f) : glm::vec3(1.0f));
        cell->ActiveAnimation(chosen);
    }
}

void ShopScreen::CollectSkin(const ShopSkin& shopSkin) {
    ShopSystem* shop = _shopSystem.Get();
    ShopNewItemScreen* overlay = _shopNewItemScreen.Get();
    if (!shop || !overlay) return;
    // The text key is built from the type's number and the id: type 0 with id 7 gives
    // "shop.skin.0.7". Renumbering the enum would therefore change which names are found.
    const std::string name = Strings::Get("shop.skin." + std::to_string(static_cast<int>(shopSkin.skinType)) + "." +
                                          std::to_string(shopSkin.id));
    if (shopSkin.skinType == ShopSkinType::Ball) {
        std::shared_ptr<PiecesData> data = shop->GetPiecesDataById(shopSkin.id);
        // An unknown ball id leaves the overlay closed.
        if (!data) return;
        std::shared_ptr<engine::Material> material = data->ItemShopData().ShopMaterial();
        // Without a preview material the skin's first ball lends its look.
        if (!material)
            if (Piece* first = data->GetPieceTemplateByIndex(0))
                if (auto* renderer = first->GetGameObject().GetComponentInChildren<engine::MeshRenderer>(true))
                    material = renderer->SharedMaterial();
        overlay->CollectSkin(data->Mesh(), material, data->ItemShopData(), name);
    } else if (const BackgroundData* background = shop->GetBackgroundDataById(shopSkin.id)) {
        const auto& materials = background->BorderMaterials();
        // A background has no mesh of its own here, so a rounded box stands for a piece of wall,
        // wearing the first border material if there is one.
        overlay->CollectBackground(engine::Primitives::RoundedBox({0.5f, 2.4f, 1.2f}, 0.12f),
                                   materials.empty() ? nullptr : materials.front(), background->ItemShopData(), name);
    }
}

void ShopScreen::OnSpinningWheel(const ShopSpinningReward& reward, int32_t /*price*/) {
    // Cleared first, so that the payment updates set off by the steps below are no longer dropped.
    _busy = false;
    ShopSystem* shop = _shopSystem.Get();
    if (shop && reward.IsSkin()) {
        // Copied up front, so the later steps do not depend on what the shop does with the reward.
        const ShopSkin skin = *reward.shopSkin;
        shop->OnSpinningWheelEnd(reward);
        // The cell's toggle is tried first so the grid shows the selection; a skin without a cell
        // is selected in the shop directly.
        if (!SelectToggle(skin)) shop->SelectSkin(skin);
        SelectSkin(nullptr);
        CollectSkin(skin);
    }
    // Runs for every outcome, including a reward that is no skin, since the spin locked the
    // controls in each case.
    EnableInteractivity(true);
}

void ShopScreen::UpdateSkinPreview(int32_t backgroundId) {
    ShopSystem* shop = _shopSystem.Get();
    const BackgroundData* background = shop ? shop->GetBackgroundDataById(backgroundId) : nullptr;
    // An unknown background, or one without border materials, leaves the walls as they are.
    if (!background || background->BorderMaterials().empty()) return;
    for (const auto& ref : _wallBorderRenderers)
        if (engine::MeshRenderer* renderer = ref.Get()) renderer->SetSharedMaterial(background->BorderMaterials().front());
}

void ShopScreen::Update3dShop() {
    if (Shop3DScreen* preview = _shop3DScreen.Get()) preview->UpdateBalls();
}

}  // namespace Tierfall
