// The heads-up display as the screen system sees it: the entry screen that knows the game camera and flies
// rewards to its counters. The display itself is built on the widgets, in game/hud/Hud.
#pragma once

#include <functional>

#include <glm/vec3.hpp>

#include "game/base/Currency.h"
#include "game/ui/UiScreen.h"

namespace engine {
class Transform;
}

namespace Tierfall {
class VirtualCameraController;
}

namespace UiPackage {

class UiHud : public UiScreen {
public:
    virtual Tierfall::VirtualCameraController* CameraController() const = 0;
    // The reward effect from a point of the interface to `destination` (none: the currency's counter). The
    // point is a world point of the interface camera, or screen pixels when there is none. Nothing happens
    // for an amount of 0 or less. With addCoins the amount goes to the wallet at the first arrival, then
    // cbFinished runs.
    virtual void Show3DParticle(const glm::vec3& position2d, const Tierfall::Currency& currencyData,
                                engine::Transform* destination, std::function<void()> cbFinished, bool addCoins) = 0;
};

}  // namespace UiPackage
