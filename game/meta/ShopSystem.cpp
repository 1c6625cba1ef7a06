#include "game/meta/ShopSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/board/Piece.h"
#include "game/board/PiecesData.h"
#include "game/data/ShopSkinsData.h"
#include "game/frame/ServiceLocator.h"

namespace Tierfall {

void ShopSystem::Awake() {
    if (Ostrel::ServiceLocator::GetSystem<ShopSystem>() != this) Ostrel::ServiceLocator::AddSystem<ShopSystem>(this);
}

void ShopSystem::UpdateSelectedSkins() {
    if (!_skinsData) return;
    if (auto current = _skinsData->CurrentBallSkin()) _skinsData->SetBallSkin(current->SkinId, true);
}

std::shared_ptr<PiecesData> ShopSystem::GetCurrentPiecesData() const {
    const int32_t id = CurrentBallSkinId();
    for (const auto& data : _piecesData)
        if (data && data->ItemShopData().ShopId() == id) return data;
    return nullptr;
}

std::shared_ptr<PiecesData> ShopSystem::GetPiecesDataById(int32_t id) const {
    for (const auto& data : _piecesData)
        if (data && data->ItemShopData().ShopId() == id) return data;
    return _piecesData.empty() ? nullptr : _piecesData.front();
}

int32_t ShopSystem::CurrentBallSkinId() const {
    if (_skinsData)
        if (auto current = _skinsData->CurrentBallSkin()) return current->SkinId;
    return ShopSkinsData::DEFAULT_SKIN_ID;
}

void ShopSystem::SelectBallSkin(int32_t skinId) {
    if (_skinsData) {
        const auto& owned = _skinsData->PiecesSkinData();
        if (std::none_of(owned.begin(), owned.end(), [&](const ShopSkinData& s) { return s.SkinId == skinId; })) {
            engine::Debug::LogWarning("ShopSystem: ball skin " + std::to_string(skinId) + " is not owned");
            return;
        }
        _skinsData->ResetBallSkin();
        _skinsData->SetBallSkin(skinId, true);
    }
    OnBallSkinButtonSelected.Invoke(skinId);
}

}  // namespace Tierfall
