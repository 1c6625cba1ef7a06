// The shop, pushed over the play state it was opened from: entering sets the shop up and stacks its screen,
// "cancel" pops back; leaving lets the balls on the board take a ball skin chosen meanwhile.
#pragma once

#include "game/flow/GameFlowState.h"

namespace Tierfall {

class ShopSystem;

class GameShopScreenState : public GameFlowState {
public:
    static constexpr const char* TRANSITION_CANCEL = "cancel";

    void Close() { _cancel = true; }

protected:
    void OnEnter() override;
    void OnExit() override;
    std::string OnUpdate() override;

private:
    ShopSystem* GetShopSystem();

    engine::ObjRef<ShopSystem> _shopSystem;
    bool _cancel = false;
};

}  // namespace Tierfall
