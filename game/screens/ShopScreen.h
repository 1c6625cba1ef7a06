// The shop screen: a category's skins as a scrolling grid of three cells a row in one toggle group, the price
// button (coins) or the rewarded-video button when coins are short, the prize wheel a purchase turns, the
// new-item overlay, and the 3D preview of the balls.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/ObjRef.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToggleGroup.h"
#include "game/base/PieceValue.h"
#include "game/data/ShopData.h"
#include "game/meta/ShopSpinningReward.h"
#include "game/ui/RvButton.h"
#include "game/ui/UiButton.h"
#include "game/ui/UiScreen.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace Tierfall {

class PiecesManager;
class Shop3DScreen;
class ShopNewItemScreen;
class ShopSpinningWheel;
class ShopSystem;
class SkinVisual;

class ShopScreen : public UiPackage::UiScreen {
public:
    static constexpr int COLUMNS = 3;

    // Set in the scene (before creation).
    engine::ObjRef<engine::ScrollRect> _scrollView;
    engine::ObjRef<engine::ToggleGroup> _toggleGroup;
    engine::ObjRef<UiPackage::UiButton> _cancelButton;
    engine::ObjRef<UiPackage::UiButton> _shopPaymentPicker;
    engine::ObjRef<UiPackage::RvButton> _rvShopPayment;
    engine::ObjRef<engine::Text> _categoryTitle;
    std::vector<engine::ObjRef<UiPackage::UiButton>> _categoryButtons;  // one per category, in order
    std::vector<engine::ObjRef<engine::MeshRenderer>> _wallBorderRenderers;  // the preview tray's walls
    engine::ObjRef<ShopNewItemScreen> _shopNewItemScreen;
    engine::ObjRef<ShopSpinningWheel> _shopSpinningWheel;
    engine::ObjRef<Shop3DScreen> _shop3DScreen;
    // Makes a grid cell under the content (the cell template of the scene).
    std::function<SkinVisual*(engine::GameObject* content)> _skinVisualTemplate;

    // The cancel action (the shop state's).
    void Init(std::function<void()> onCancelButton);
    // The current level's upcoming values for the preview, and the manager that makes shop balls.
    void Init(std::vector<PieceValue> upcomingValues, PiecesManager* piecesManager);
    void CreateVisualShop(ShopSystem* shopSystem);
    void ShowCategory(const CategoryData* categoryData);
    // The grid shows row idx / 3 of the rows in its middle: (0, 1 - (row + 0.5) / rows).
    void ScrollToIndex(int idx);
    static float ScrollPositionFor(int idx, int cellCount);
    void DisplayPayment(int skinsLeft, int32_t cost);
    void UpdateShopView();
    void UpdatePayment();
    void RequestPurchase();
    void RequestPurchaseFree();
    void UpdateButtonsVisibilty(bool active);  // spelled so
    void EnableInteractivity(bool enable);
    // Switches the cell of that skin on (the skin goes in use through the cell).
    bool SelectToggle(const ShopSkin& shopSkin);
    // The cell of that skin grows and shows its animation icon; null resets every cell.
    void SelectSkin(const ShopSkin* shopSkin);
    void CollectSkin(const ShopSkin& shopSkin);
    void UpdateSkinPreview(int32_t backgroundId);
    void Update3dShop();

    const std::vector<engine::ObjRef<SkinVisual>>& SkinVisuals() const { return _skinVisuals; }
    bool IsBusy() const { return _busy; }  // a purchase runs (the wheel turns or pays)
    int32_t Cost() const { return _cost; }
    ShopSystem* System() const { return _shopSystem.Get(); }
    void Cancel();

protected:
    void OnShow() override;
    void OnHide() override;

private:
    void OnSpinningWheel(const ShopSpinningReward& reward, int32_t price);
    void BuildCells(const CategoryData& category);
    void SubscribeToShop();

    std::function<void()> _initializer;
    std::vector<engine::ObjRef<SkinVisual>> _skinVisuals;
    engine::ObjRef<ShopSystem> _shopSystem;
    const CategoryData* _shownCategory = nullptr;
    int32_t _cost = 0;
    bool _busy = false;
    bool _wheelSubscribed = false;
    bool _shopSubscribed = false;
    int _rvListener = 0;
};

}  // namespace Tierfall
