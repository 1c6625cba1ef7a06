/*
 * Keeps the player's owned skins in two lists, one for each kind, and marks the record dirty when
 * a skin is added, removed or switched through the methods here. InternalInit fills empty lists
 * from the configured starting skins, so SetInitialSkins has to come first. The private static
 * helpers do the list work for both kinds and know nothing of the dirty mark.
 */
#include "game/data/ShopSkinsData.h"

#include <algorithm>

namespace Tierfall {

void ShopSkinsData::SetInitialSkins(std::vector<ShopSkinData> balls, std::vector<ShopSkinData> backgrounds) {
    // Only stored here; InternalInit grants them.
    _initialBallSkins = std::move(balls);
    _initialBackgroundSkins = std::move(backgrounds);
}

std::optional<ShopSkinData> ShopSkinsData::GetSkin(int32_t skinId) const {
    for (const auto* list : {&_piecesSkinData, &_backgroundsSkinData})
        for (const ShopSkinData& skin : *list)
            if (skin.SkinId == skinId) return skin;
    return std::nullopt;
}

const std::vector<ShopSkinData>& ShopSkinsData::AllSkins() {
    // Rebuilt on each call in the same member, so a later call overwrites what an earlier
    // reference shows.
    _allSkins.clear();
    _allSkins.insert(_allSkins.end(), _backgroundsSkinData.begin(), _backgroundsSkinData.end());
    _allSkins.insert(_allSkins.end(), _piecesSkinData.begin(), _piecesSkinData.end());
    return _allSkins;
}

void ShopSkinsData::AddSkin(int32_t skinId, ShopSkinType skinType, bool isUsed) {
    if (skinType == ShopSkinType::Background) AddBackgroundSkin(skinId, isUsed);
    else AddBallSkin(skinId, isUsed);
    SetDirty();
}

void ShopSkinsData::RemoveSkin(int32_t skinId, ShopSkinType skinType) {
    if (skinType == ShopSkinType::Background) RemoveBackgroundSkin(skinId);
    else RemoveBallSkin(skinId);
    SetDirty();
}

// Leaves the flags of other skins alone: to switch skins, the old one has to be cleared as well,
// for example with ResetBallSkin.
void ShopSkinsData::SetSkin(int32_t skinId, bool active) {
    SetUsed(_piecesSkinData, skinId, active);
    SetUsed(_backgroundsSkinData, skinId, active);
    SetDirty();
}

void ShopSkinsData::SetBallSkin(int32_t skinId, bool active) {
    SetUsed(_piecesSkinData, skinId, active);
    SetDirty();
}

void ShopSkinsData::SetBackgroundSkin(int32_t skinId, bool active) {
    SetUsed(_backgroundsSkinData, skinId, active);
    SetDirty();
}

std::vector<ShopSkinData> ShopSkinsData::UsedSkins() const {
    std::vector<ShopSkinData> used;
    for (const auto* list : {&_piecesSkinData, &_backgroundsSkinData})
        for (const ShopSkinData& skin : *list)
            if (skin.IsUsed) used.push_back(skin);
    return used;
}

void ShopSkinsData::InternalInit() {
    // The ball list alone decides: with one ball owned, an empty background list stays empty.
    if (!_piecesSkinData.empty()) return;
    for (const ShopSkinData& skin : _initialBallSkins) AddBallSkin(skin.SkinId, skin.IsUsed);
    for (const ShopSkinData& skin : _initialBackgroundSkins) AddBackgroundSkin(skin.SkinId, skin.IsUsed);
    SetDirty();
}

void ShopSkinsData::InternalReset() {
    // Both lists must be empty first, since InternalInit returns at once while a ball skin is
    // owned.
    _piecesSkinData.clear();
    _backgroundsSkinData.clear();
    InternalInit();
    // Comes after the grant because it only flags entries that exist; it adds none.
    SetSkin(DEFAULT_SKIN_ID, true);
}

void ShopSkinsData::AddTo(std::vector<ShopSkinData>& list, int32_t skinId, bool isUsed) {
    // One entry per id: adding an owned skin again keeps its old flag, so id 5 held as unused
    // stays unused even when isUsed is true.
    for (const ShopSkinData& skin : list)
        if (skin.SkinId == skinId) return;
    list.emplace_back(skinId, isUsed);
}

bool ShopSkinsData::RemoveFrom(std::vector<ShopSkinData>& list, int32_t skinId) {
    auto it = std::find_if(list.begin(), list.end(), [&](const ShopSkinData& s) { return s.SkinId == skinId; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

void ShopSkinsData::SetUsed(std::vector<ShopSkinData>& list, int32_t skinId, bool active) {
    for (ShopSkinData& skin : list)
        if (skin.SkinId == skinId) skin.IsUsed = active;
}

void ShopSkinsData::ClearUsed(std::vector<ShopSkinData>& list) {
    for (ShopSkinData& skin : list) skin.IsUsed = false;
}

std::optional<ShopSkinData> ShopSkinsData::Current(const std::vector<ShopSkinData>& list) {
    for (const ShopSkinData& skin : list)
        if (skin.IsUsed) return skin;
    // With no entry flagged, the first one stands in, so a skin can be current here while
    // IsSkinUsed says false.
    if (list.empty()) return std::nullopt;
    return list.front();
}

}  // namespace Tierfall
