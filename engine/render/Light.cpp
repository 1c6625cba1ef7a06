/*
 * Derives a light's unit direction from its transform and finds the first enabled light by
 * searching the world anew on each call.
 */
#include "engine/render/Light.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

glm::vec3 Light::Direction() const { return glm::normalize(GetTransform().Forward()); }

Light* Light::Main() {
    if (!World::Exists()) return nullptr;
    // Static so its capacity is reused between calls.
    static std::vector<Light*> lights;
    lights.clear();
    World::Current().FindObjectsOfType(lights);
    for (Light* light : lights)
        if (light->Enabled()) return light;
    return nullptr;
}

}  // namespace engine
