/*
 * Scales the manager's sum by this listener's gain, looking the manager up without adding one and
 * giving zero when there is none.
 */
#include "engine/vcam/ImpulseListener.h"

#include "engine/vcam/ImpulseManager.h"

namespace engine {

glm::vec3 ImpulseListener::CurrentOffset() const {
    if (!World::Exists()) return glm::vec3(0.0f);
    const ImpulseManager* manager = World::Current().GetModule<ImpulseManager>();
    if (!manager || !manager->HasActiveImpulses()) return glm::vec3(0.0f);
    return manager->OffsetAt(_channelMask) * _gain;
}

}  // namespace engine
