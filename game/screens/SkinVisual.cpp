/*
 * Binds one shop cell to a skin and keeps its toggle, its pictures and the shop's stored skin data
 * in step. Initialize and UpdateSkinVisual draw the stored state through DisplaySkin, while a
 * toggle change travels the other way, through the listener into UpdateSelection, which writes the
 * data and raises the events. Initialize has to come first, as it sets the shop and the skin kind
 * that the other methods check.
 */
#include "game/screens/SkinVisual.h"

#include "engine/render/Texture.h"
#include "game/data/ShopSkinsData.h"
#include "game/meta/ShopSystem.h"

namespace Tierfall {

void SkinVisual::Initialize(const ShopSkin& shopSkin, ShopSystem* shopSystem, engine::ToggleGroup* toggleGroup) {
    _skinType = shopSkin.skinType;
    _shopSystem = shopSystem;
    _skin = shopSkin;
    engine::Toggle* toggle = _skinSelection.Get();
    if (toggle) {
        // A cell can be initialized again; without this removal each toggle change would run the
        // former listener too.
        toggle->OnValueChanged().RemoveListener(_toggleListener);
        engine::ObjRef<SkinVisual> self(this);
        _toggleListener = toggle->OnValueChanged().AddListener([self](bool value) {
            // The skin is read when the toggle changes, so a later UpdateSkinVisual redirects this
            // listener without a new subscription.
            if (SkinVisual* cell = self.Get(); cell && cell->_skin) cell->UpdateSelection(value, *cell->_skin, true);
        });
    }
    UpdateSkinVisual(&shopSkin);
    if (toggle) {
        // Set silently: a notification would run the listener with forceEvent and raise selection
        // events just for drawing the cell.
        toggle->SetIsOnWithoutNotify(Owned(shopSkin) && Used(shopSkin));
        toggle->SetGroup(toggleGroup);
    }
}

bool SkinVisual::Owned(const ShopSkin& skin) const {
    const ShopSystem* shop = _shopSystem.Get();
    return shop && shop->SkinsData() && OwnsSkin(*shop->SkinsData(), skin);
}

bool SkinVisual::Used(const ShopSkin& skin) const {
    const ShopSystem* shop = _shopSystem.Get();
    return shop && shop->SkinsData() && IsSkinUsed(*shop->SkinsData(), skin);
}

void SkinVisual::UpdateSkinVisual(const ShopSkin* shopSkin) {
    if (!shopSkin) {
        GetGameObject().SetActive(false);
        return;
    }
    GetGameObject().SetActive(true);
    id = shopSkin->id;
    _skin = *shopSkin;
    DisplaySkin(*shopSkin);
}

void SkinVisual::DisplaySkin(const ShopSkin& shopSkin) {
    const ShopSystem* shop = _shopSystem.Get();
    if (engine::RawImage* icon = skinIcon.Get()) {
        const ItemShopData* look = shop ? shop->GetPiecesDataBySkinId(shopSkin.id) : nullptr;
        // Ids repeat across the kinds, so a background found by its own lookup replaces whatever
        // the piece lookup returned for that number.
        if (shopSkin.skinType == ShopSkinType::Background && shop)
            if (const BackgroundData* background = shop->GetBackgroundDataById(shopSkin.id))
                look = &background->ItemShopData();
        icon->SetTexture(look ? look->ShopIcon() : nullptr);
    }
    const bool owned = Owned(shopSkin);
    ActiveAnimation(false);
    if (engine::RawImage* icon = skinIcon.Get()) icon->GetGameObject().SetActive(owned);
    if (engine::GameObject* placeholder = placeholderIcon.Get()) placeholder->SetActive(!owned);
    if (engine::Toggle* toggle = _skinSelection.Get()) toggle->SetInteractable(owned);
    // The value passed is the stored state itself, so no change to in use is seen and no event is
    // raised; the call serves to refresh the outline and tick.
    UpdateSelection(owned && Used(shopSkin), shopSkin, false);
    GetGameObject().SetActive(true);
}

void SkinVisual::UpdateSelection(bool value, const ShopSkin& shopSkin, bool forceEvent) {
    if (shopSkin.skinType != _skinType) return;
    ShopSystem* shop = _shopSystem.Get();
    if (shop && shop->SkinsData() && Owned(shopSkin)) {
        ShopSkinsData& skins = *shop->SkinsData();
        // Read before the write below, which would otherwise hide the change. The events come
        // after the write, so their handlers find the new state stored.
        const bool wasUsed = Used(shopSkin);
        // Only the entry of the cell's own kind: ids 1 of both kinds are different skins.
        if (_skinType == ShopSkinType::Ball) skins.SetBallSkin(shopSkin.id, value);
        else skins.SetBackgroundSkin(shopSkin.id, value);
        if ((!wasUsed && value) || forceEvent) {
            shop->GetShopSkinManager().SkinSelected(shopSkin);
            if (value) shop->GetShopSkinManager().SetSkinButtonSelected(shopSkin);
        }
    }
    if (engine::GameObject* o = outline.Get()) o->SetActive(value);
    if (engine::GameObject* tick = skinSelectedIcon.Get()) tick->SetActive(value);
}

void SkinVisual::EnableInteractivity(bool enabled) {
    // Enabling the grid does not unlock a cell whose skin is not owned.
    if (engine::Toggle* toggle = _skinSelection.Get()) toggle->SetInteractable(enabled && _skin && Owned(*_skin));
}

void SkinVisual::ActiveAnimation(bool enabled) {
    if (engine::GameObject* icon = animationIcon.Get()) icon->SetActive(enabled);
}

}  // namespace Tierfall
