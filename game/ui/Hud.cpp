/*
 * Keeps the camera controller given to the display and answers reward requests by crediting the
 * wallet straight away. A request passes the amount check, then the optional credit, then the
 * callback, all within one call.
 */
#include "game/ui/Hud.h"

#include "engine/core/Log.h"
#include "game/data/PlayerData.h"
#include "game/frame/PlayerDataSystem.h"
#include "game/frame/ServiceLocator.h"
#include "game/presentation/VirtualCameraController.h"

namespace Tierfall {

void Hud::InitCamera(VirtualCameraController* cameraController) { _cameraController = cameraController; }

void Hud::Show3DParticle(const glm::vec3& /*position2d*/, const Currency& currencyData,
                         engine::Transform* /*destination*/, std::function<void()> cbFinished, bool addCoins) {
    // Leaving here skips cbFinished as well, so a caller must not wait on it for such an amount.
    if (currencyData.Value <= 0) return;
    if (addCoins) {
        auto* system = Ostrel::ServiceLocator::GetSystem<Ostrel::PlayerDataSystem>();
        // A missing system, missing data and data of another type all end as null, and the one
        // error below covers them.
        auto* playerData = system ? dynamic_cast<PlayerData*>(system->PlayerData()) : nullptr;
        if (!playerData) {
            engine::Debug::LogError("Hud: no player data to credit a reward of " + std::to_string(currencyData.Value));
        } else {
            playerData->CurrenciesData().AddResources(currencyData);
        }
    }
    if (cbFinished) cbFinished();
}

}  // namespace Tierfall
