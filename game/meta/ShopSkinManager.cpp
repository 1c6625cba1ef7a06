/*
 * Copies the shop's usable skins into one flat list, then turns each gain or loss of a skin into a
 * write to the skins file and each gain or selection into an event. Initialize must run first,
 * since the lookups and the bulk commands walk that list. Without a skins file the writes are
 * skipped but the events are still raised.
 */
#include "game/meta/ShopSkinManager.h"

#include "game/data/ShopSkinsData.h"

namespace Tierfall {

void ShopSkinManager::Initialize(const ShopData& shopData, ShopSkinsData* skinsData) {
    _skinsData = skinsData;
    _skins.clear();
    for (const CategoryData& category : shopData.categories) {
        if (category.id <= 0) continue;
        for (const ShopSkin& skin : category.skins)
            if (skin.enabled) _skins.push_back(skin);
    }
}

void ShopSkinManager::CollectSkin(const ShopSkin& shopSkin, bool isUsed) {
    if (_skinsData) _skinsData->AddSkin(shopSkin.id, shopSkin.skinType, isUsed);
    OnSkinPurchasedSuccessfully.Invoke(shopSkin);
}

// Raises no event, unlike CollectSkin, so the caller has to refresh whatever shows the owned
// skins.
void ShopSkinManager::LoseSkin(const ShopSkin& shopSkin) {
    if (_skinsData) _skinsData->RemoveSkin(shopSkin.id, shopSkin.skinType);
}

void ShopSkinManager::SelectDefaultSkins() {
    if (_skinsData) _skinsData->SetSkin(ShopSkinsData::DEFAULT_SKIN_ID, true);
    for (const ShopSkin& skin : _skins) {
        if (skin.id != ShopSkinsData::DEFAULT_SKIN_ID) continue;
        OnSkinSelected.Invoke(skin);
        OnSkinButtonSelected.Invoke(skin);
    }
}

void ShopSkinManager::CollectAllSkins() {
    // Each skin raises its own purchase event, so the listeners run once per managed skin before
    // the resets below.
    for (const ShopSkin& skin : _skins) CollectSkin(skin, false);
    // Only the default skins in use, one of each kind.
    if (_skinsData) {
        _skinsData->ResetBallSkin();
        _skinsData->ResetBackgroundSkin();
    }
    SelectDefaultSkins();
}

void ShopSkinManager::LoseAllSkins(bool areYouSure) {
    if (areYouSure) {
        for (const ShopSkin& skin : _skins) LoseSkin(skin);
        SelectDefaultSkins();
    }
    if (_skinsData) {
        _skinsData->Reset(true);
    }
}

// An empty condition accepts every skin. The result holds copies, so a later Initialize does not
// affect it.
std::vector<ShopSkin> ShopSkinManager::GetSkins(const std::function<bool(const ShopSkin&)>& condition) const {
    std::vector<ShopSkin> found;
    for (const ShopSkin& skin : _skins)
        if (!condition || condition(skin)) found.push_back(skin);
    return found;
}

// Both kinds can use the same id, so id 1 gives whichever kind comes first in the list. The
// pointer is good until the next Initialize.
const ShopSkin* ShopSkinManager::GetSkin(int32_t id) const {
    for (const ShopSkin& skin : _skins)
        if (skin.id == id) return &skin;
    return nullptr;
}

const ShopSkin* ShopSkinManager::GetSkin(int32_t id, ShopSkinType type) const {
    for (const ShopSkin& skin : _skins)
        if (skin.id == id && skin.skinType == type) return &skin;
    return nullptr;
}

}  // namespace Tierfall
