// The coin counter of the HUD: follows the wallet's coin changes on the event bus and counts the shown
// balance to each new value over a few seconds, showing the last gain beside it; a reset of the player data
// shows the wallet's new balance at once.
#pragma once

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/base/Events.h"

namespace Ostrel {
class MessengerSystem;
}

namespace Tierfall {

class PlayerData;

class CoinsUi : public engine::Component {
public:
    static constexpr const char* ANIM_GAIN = "coinsDifferenceAmount";
    static constexpr const char* ANIM_GAIN_DISAPPEAR = "coinsDifferenceAmount_Disappear";

    // Set in the scene (before creation).
    float _animationTime = 2.5f;
    engine::ObjRef<engine::AnimationPlayer> _animation;  // may be empty
    engine::ObjRef<engine::Text> _coinsLbl;
    engine::ObjRef<engine::Text> _coinsAmountLbl;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The balance and its label at once.
    void SetCoins(int coins);
    void AddCoins(int coins);
    void RemoveCoins(int coins);
    // Adds to the shown balance at once, without counting.
    void SetNewCoins(int coins);

    int Coins() const { return _coins; }
    bool IsCounting() const { return _countRoutine.IsRunning(); }
    int PossibleCoins() const { return _possibleCoins; }

    void OnAddResources(Ostrel::AddResources e);
    void OnRemoveResources(Ostrel::RemoveResources e);
    void OnPlayerDataReset(Ostrel::PlayerDataReset e);

private:
    void AddListeners();
    void RemoveListeners();
    void StopCount();
    // The wallet's balance, shown at once.
    void ShowWallet();
    void StartCount(int target);
    engine::Routine CountRoutine(int target);
    void PlayAnimation(const char* name);

    int _coins = 0;
    engine::ObjRef<Ostrel::MessengerSystem> _messengerSystem;
    PlayerData* _playerData = nullptr;
    engine::RoutineHandle _countRoutine;
    int _possibleCoins = 0;
};

}  // namespace Tierfall
