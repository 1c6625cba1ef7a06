// Builds the row of booster buttons inside its slot of the heads-up display: for each booster kind a round
// load button with the kind's icon and the amount owned, a video button for when none is left, and a cancel
// button shown while the booster is loaded.
#pragma once

#include "game/hud/HudConfig.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Tierfall {

class BoosterUi;

struct BoosterRowParts {
    BoosterUi* boosterUi = nullptr;
    // Where flying booster rewards land: each kind's button icon.
    engine::Transform* booster1Destination = nullptr;
    engine::Transform* booster2Destination = nullptr;
};

BoosterRowParts BuildBoosterRow(engine::GameObject* slot, const HudConfig& config);

}  // namespace Tierfall
