// A ball that carries coins: marked by a coin particle, it pays its coins when it leaves the board, however
// it leaves, and then detaches itself.
#pragma once

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/ObjRef.h"
#include "game/board/PieceBehavior.h"

namespace Tierfall {

class Piece;

class PieceCoinsRewardedBehavior : public PieceBehavior {
public:
    void SetCoins(int32_t coins) { _rewardedCoinsAmount = coins; }
    int32_t Coins() const { return _rewardedCoinsAmount; }
    engine::GameObject* ParticleFx() const { return _particleFx.Get(); }

    /// Moves the coins of a ball to the ball rebuilt in its place (a skin change): the old ball will not pay them.
    static void CarryOver(Piece& oldPiece, Piece& newPiece);

protected:
    bool OnPersistanceBevahior() override { return true; }
    void OnInit() override;
    void OnRemove(const RemoveBehaviorCallback& removeBehaviorCb) override;

private:
    void PayCoins();

    int32_t _rewardedCoinsAmount = 0;
    engine::ObjRef<engine::GameObject> _particleFx;
    bool _paid = false;
};

}  // namespace Tierfall
