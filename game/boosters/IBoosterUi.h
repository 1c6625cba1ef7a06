// What the boosters manager asks of the row of booster buttons on the heads-up display, which implements it.
#pragma once

#include "engine/core/Component.h"

namespace Ostrel {
class MessengerSystem;
}

namespace Tierfall {

class BoostersManager;
class PlayerData;

class IBoosterUi : public engine::Component {
public:
    // Builds the buttons for the manager's booster kinds that the player may use now.
    virtual void CreateBoosters(BoostersManager* boostersManager, PlayerData* playerData,
                                Ostrel::MessengerSystem* messengerSystem) = 0;
    // Fades the row in (usable) or out.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // A booster of that kind was shot: its buttons show the amount left and are usable again.
    virtual void ConsumeBooster(int boosterId, int quantity) = 0;
};

}  // namespace Tierfall
