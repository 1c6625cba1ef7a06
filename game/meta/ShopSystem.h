// The shop service as far as the balls need it: the pieces data of every ball skin and which one is in use.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ObjRef.h"
#include "game/base/CallbackList.h"
#include "game/board/IPieceSkins.h"
#include "game/frame/System.h"

namespace Tierfall {

class PiecesData;
class ShopSkinsData;

class ShopSystem : public Ostrel::System, public IPieceSkins {
public:
    // Scene wiring: one pieces data set per ball skin, and the player's skins file.
    void SetPiecesData(std::vector<std::shared_ptr<PiecesData>> piecesData) { _piecesData = std::move(piecesData); }
    const std::vector<std::shared_ptr<PiecesData>>& AllPiecesData() const { return _piecesData; }
    void SetSkinsData(ShopSkinsData* skinsData) { _skinsData = skinsData; }

    // Placed in the game scene, it registers this instance in the service registry (so it is not also added
    // with ServiceLocator::AddSystem).
    void Awake() override;

    // Marks the current ball skin as used, so that one ball skin is always in use.
    void UpdateSelectedSkins() override;
    // The set of the ball skin in use; null when no set carries its id.
    std::shared_ptr<PiecesData> GetCurrentPiecesData() const override;
    // The set with that shop id, else the first set; null when there are none.
    std::shared_ptr<PiecesData> GetPiecesDataById(int32_t id) const override;
    // The ball skin in use; the default skin while no skins file is set or none is owned.
    int32_t CurrentBallSkinId() const override;

    // Puts an owned ball skin in use (the previous one goes out of use) and raises OnBallSkinButtonSelected.
    void SelectBallSkin(int32_t skinId);

    // Raised with the skin id when the player selects a ball skin.
    Ostrel::CallbackList<int32_t> OnBallSkinButtonSelected;
    Ostrel::CallbackList<int32_t>& BallSkinSelected() override { return OnBallSkinButtonSelected; }

private:
    std::vector<std::shared_ptr<PiecesData>> _piecesData;
    ShopSkinsData* _skinsData = nullptr;  // owned by the player data
};

}  // namespace Tierfall
