/*
 * Keeps a coin reward on a ball and pays it out when the behaviour is removed. OnInit arms the
 * payment and starts the particle effect, and OnRemove pays and stops it. The _paid flag is what
 * ties the paths together: PayCoins and CarryOver both set it, so one reward is either paid or
 * moved to a new ball, not both.
 */
#include "game/board/behaviors/PieceCoinsRewardedBehavior.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/board/Piece.h"
#include "game/board/PieceBehaviors.h"
#include "game/board/render/PieceRenderer.h"
#include "game/data/PlayerData.h"
#include "game/frame/MessengerSystem.h"
#include "game/frame/PlayerDataSystem.h"
#include "game/frame/ServiceLocator.h"

namespace Tierfall {

void PieceCoinsRewardedBehavior::OnInit() {
    _paid = false;
    if (PieceRenderer* renderer = GetPieceRenderer())
        _particleFx = renderer->PlayParticle(ParticlesManager::EParticleType::REWARDED_COINS);
}

void PieceCoinsRewardedBehavior::OnRemove(const RemoveBehaviorCallback& removeBehaviorCb) {
    PayCoins();
    // The effect may already be gone, so it is handed back to the renderer only if the reference
    // still resolves.
    if (engine::GameObject* fx = _particleFx.Get())
        if (PieceRenderer* renderer = GetPieceRenderer()) renderer->RemoveParticle(fx);
    _particleFx = nullptr;
    if (removeBehaviorCb) removeBehaviorCb(*this);
}

void PieceCoinsRewardedBehavior::PayCoins() {
    if (_paid) return;
    // Set before anything is sent, so a listener that leads back here cannot trigger a second
    // payment.
    _paid = true;
    if (_rewardedCoinsAmount <= 0) return;
    const Currency coins(CurrencyType::Coins, _rewardedCoinsAmount);
    // The heads-up display credits the wallet when the first coin reaches its counter.
    auto* bus = Ostrel::ServiceLocator::GetSystem<Ostrel::MessengerSystem>();
    // Without a listener the message would be lost and the coins with it, hence the count check
    // before choosing this path.
    if (bus && bus->ListenerCount<Ostrel::PieceCoinsPaid>() > 0) {
        bus->Send(Ostrel::PieceCoinsPaid(coins, GetTransform().Position()));
        return;
    }
    // Without a heads-up display (headless play) the coins go straight to the wallet.
    auto* system = Ostrel::ServiceLocator::GetSystem<Ostrel::PlayerDataSystem>();
    auto* playerData = system ? dynamic_cast<PlayerData*>(system->PlayerData()) : nullptr;
    if (!playerData) {
        engine::Debug::LogWarning("PieceCoinsRewardedBehavior: no wallet to pay " + std::to_string(_rewardedCoinsAmount) +
                                  " coins into");
        return;
    }
    playerData->CurrenciesData().AddResources(coins);
}

void PieceCoinsRewardedBehavior::CarryOver(Piece& oldPiece, Piece& newPiece) {
    PieceBehaviors* oldBehaviors = oldPiece.GetPieceBehaviors();
    PieceBehaviors* newBehaviors = newPiece.GetPieceBehaviors();
    if (!oldBehaviors || !newBehaviors) return;
    PieceCoinsRewardedBehavior* old = oldBehaviors->GetPieceBehavior<PieceCoinsRewardedBehavior>();
    if (!old) return;
    // The coins move with the ball: the old ball, destroyed right after, must not pay them as well.
    const int32_t coins = old->_paid ? 0 : old->_rewardedCoinsAmount;
    // Makes the old ball's later PayCoins return at its first check.
    old->_paid = true;
    if (coins <= 0) return;
    auto* behavior = newPiece.GetGameObject().AddComponent<PieceCoinsRewardedBehavior>();
    newBehaviors->AddPieceBehavior(behavior);
    behavior->SetCoins(coins);
}

}  // namespace Tierfall
