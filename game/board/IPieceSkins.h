// What the balls need of the shop, which lives above the board: the pieces data of each ball skin, the skin in
// use, and word when the player picks another. The shop system implements it.
#pragma once

#include <cstdint>
#include <memory>

#include "game/base/CallbackList.h"

namespace Tierfall {

class PiecesData;

class IPieceSkins {
public:
    virtual ~IPieceSkins() = default;
    // The set of the ball skin in use; null when no set carries its id.
    virtual std::shared_ptr<PiecesData> GetCurrentPiecesData() const = 0;
    // The set with that shop id, else the first set; null when there are none.
    virtual std::shared_ptr<PiecesData> GetPiecesDataById(int32_t id) const = 0;
    virtual int32_t CurrentBallSkinId() const = 0;
    // Marks the current ball skin as used, so that one ball skin is always in use.
    virtual void UpdateSelectedSkins() = 0;
    // Raised with the skin id when the player selects a ball skin.
    virtual Ostrel::CallbackList<int32_t>& BallSkinSelected() = 0;
};

}  // namespace Tierfall
