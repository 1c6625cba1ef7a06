// The heads-up display: the screen at the bottom of the stack during play. Its counters and buttons come with
// the display itself; what the screen system needs of it is here: the game camera controller, and a reward
// effect that credits the amount. Until the flying icons exist, a reward is credited at once on the request.
#pragma once

#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/ObjRef.h"
#include "game/meta/Currency.h"
#include "game/presentation/VirtualCameraController.h"
#include "game/ui/UiScreen.h"

namespace engine {
class Transform;
}

namespace Tierfall {

class Hud : public UiPackage::UiScreen {
public:
    void InitCamera(VirtualCameraController* cameraController);
    VirtualCameraController* CameraController() const { return _cameraController.Get(); }

    // The reward effect from a point of the interface to `destination` (none: the currency's counter). Nothing
    // happens for an amount of 0 or less. With addCoins the amount goes to the wallet, then cbFinished runs.
    virtual void Show3DParticle(const glm::vec3& position2d, const Currency& currencyData,
                                engine::Transform* destination, std::function<void()> cbFinished, bool addCoins);

private:
    engine::ObjRef<VirtualCameraController> _cameraController;
};

}  // namespace Tierfall
