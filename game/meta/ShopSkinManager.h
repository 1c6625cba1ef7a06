// The skins the shop manages (every enabled skin of the categories with an id above 0): collects and loses them
// in the player's skins file and raises the purchase, selected and button-selected events of a skin.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "game/base/CallbackList.h"
#include "game/data/ShopData.h"

namespace Tierfall {

class ShopSkinsData;

class ShopSkinManager {
public:
    using SkinEvent = Ostrel::CallbackList<const ShopSkin&>;

    // Gathers the skins of the shop configuration; the skins file may be null (nothing is stored then).
    void Initialize(const ShopData& shopData, ShopSkinsData* skinsData);

    // Adds the skin to the owned list of its kind with that used flag, then raises its purchase event.
    void CollectSkin(const ShopSkin& shopSkin, bool isUsed);
    void LoseSkin(const ShopSkin& shopSkin);
    // Debug and restart commands: every skin owned (or lost), then skin 1 in use of both kinds.
    void CollectAllSkins();
    // With areYouSure every skin is lost first; in every case the file is reset to the initial skins and saved.
    void LoseAllSkins(bool areYouSure);

    const std::vector<ShopSkin>& GetSkins() const { return _skins; }
    std::vector<ShopSkin> GetSkins(const std::function<bool(const ShopSkin&)>& condition) const;
    // First managed skin with that id (of that kind), else null.
    const ShopSkin* GetSkin(int32_t id) const;
    const ShopSkin* GetSkin(int32_t id, ShopSkinType type) const;

    void SkinSelected(const ShopSkin& skin) { OnSkinSelected.Invoke(skin); }
    void SetSkinButtonSelected(const ShopSkin& skin) { OnSkinButtonSelected.Invoke(skin); }

    SkinEvent OnSkinPurchasedSuccessfully;
    SkinEvent OnSkinSelected;
    SkinEvent OnSkinButtonSelected;

private:
    void SelectDefaultSkins();

    std::vector<ShopSkin> _skins;
    ShopSkinsData* _skinsData = nullptr;  // owned by the player data
};

}  // namespace Tierfall
