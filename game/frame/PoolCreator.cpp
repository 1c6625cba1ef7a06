/*
 * Warms the template's pool in Awake, so a PoolSystem has to be registered by then; without one it
 * logs an error and stops.
 */
#include "game/frame/PoolCreator.h"

#include "engine/core/Log.h"
#include "game/frame/PoolSystem.h"
#include "game/frame/ServiceLocator.h"

namespace Ostrel {

void PoolCreator::Awake() {
    PoolSystem* pools = ServiceLocator::GetSystem<PoolSystem>();
    if (!pools) {
        engine::Debug::LogError("PoolCreator: no PoolSystem is registered");
        return;
    }
    pools->WarmPool(_template.Get(), _poolSize, &GetTransform(), false);
}

}  // namespace Ostrel
