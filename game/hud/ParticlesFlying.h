// Settings of the HUD's flying-reward effect: the icon template and where each currency's icons fly to.
#pragma once

#include "engine/core/ObjRef.h"
#include "engine/core/Transform.h"

namespace Tierfall {

class ResourceUi;

struct ParticlesFlying {
    engine::ObjRef<ResourceUi> resourceUi;  // the template icon, kept inactive in the HUD
    int maxFlyingTemplatesCount = 10;
    engine::ObjRef<engine::Transform> coinsDestination;
    engine::ObjRef<engine::Transform> booster1Destination;
    engine::ObjRef<engine::Transform> booster2Destination;
    float delayBetweenResources = 0.06f;
};

}  // namespace Tierfall
