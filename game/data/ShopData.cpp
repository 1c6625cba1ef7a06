/*
 * Answers ownership, price and progress questions about the configured shop by comparing its skins
 * with the entries the player owns. OwnsSkin and IsSkinUsed search only the list of the skin's
 * kind, while the category counts go through CountOwned. Price and NumSkinsLeft are worked out
 * from those counts on each call, so they follow a change of ownership at once.
 */
#include "game/data/ShopData.h"

namespace Tierfall {

namespace {
// Owned entries (either kind) matching a skin of the category, counted by their unlock-at-start flag.
int CountOwned(const CategoryData& category, ShopSkinsData& owned, bool unlockAtStart) {
    // AllSkins() refills a scratch list inside the owned data, so the count and price methods need
    // a non-const reference.
    int count = 0;
    for (const ShopSkinData& entry : owned.AllSkins())
        for (const ShopSkin& skin : category.skins)
            if (skin.id == entry.SkinId && skin.unlockAtStart == unlockAtStart) ++count;
    return count;
}
}  // namespace

namespace {
// Id 1 is the default of both kinds, so owning it as a ball must not answer for the background.
const std::vector<ShopSkinData>& ListOf(const ShopSkinsData& owned, ShopSkinType type) {
    return type == ShopSkinType::Background ? owned.BackgroundsSkinData() : owned.PiecesSkinData();
}
}  // namespace

bool OwnsSkin(const ShopSkinsData& owned, const ShopSkin& skin) {
    for (const ShopSkinData& entry : ListOf(owned, skin.skinType))
        if (entry.SkinId == skin.id) return true;
    return false;
}

bool IsSkinUsed(const ShopSkinsData& owned, const ShopSkin& skin) {
    for (const ShopSkinData& entry : ListOf(owned, skin.skinType))
        if (entry.SkinId == skin.id && entry.IsUsed) return true;
    return false;
}

// With cost 100 and two skins bought, the next one costs 100 × (2 + 1) = 300; the first costs just
// the base price.
int32_t CategoryData::Price(ShopSkinsData& owned) const { return cost * (NumSkinsCollectedBySubcategory(owned) + 1); }

int CategoryData::NumSkinsCollectedBySubcategory(ShopSkinsData& owned) const { return CountOwned(*this, owned, false); }

int CategoryData::NumSkinsUnlockAtStart(ShopSkinsData& owned) const { return CountOwned(*this, owned, true); }

int CategoryData::NumSkinsLeft(ShopSkinsData& owned) const {
    // A start skin that is not yet owned still counts as left.
    return static_cast<int>(skins.size()) - NumSkinsCollectedBySubcategory(owned) - NumSkinsUnlockAtStart(owned);
}

void CategoryData::DoOnAllItems(const std::function<void(ShopSkin&)>& action) {
    for (ShopSkin& skin : skins) action(skin);
}

const ShopSkin* CategoryData::Find(int32_t skinId) const {
    // The pointer refers into the vector and holds only until skins is changed.
    for (const ShopSkin& skin : skins)
        if (skin.id == skinId) return &skin;
    return nullptr;
}

void ShopData::DoOnAllItems(const std::function<void(ShopSkin&)>& action) {
    for (CategoryData& category : categories) category.DoOnAllItems(action);
}

const CategoryData* ShopData::GetCategoryDataById(int32_t id) const {
    for (const CategoryData& category : categories)
        if (category.id == id) return &category;
    return nullptr;
}

}  // namespace Tierfall
