// What a view is made of: a lens and a placement, and the blend between two of them.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Camera;

struct LensSettings {
    float fieldOfView = 60.0f;      // vertical, degrees (perspective)
    float orthographicSize = 5.0f;  // half the view height in world units (orthographic)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;

    // The lens of an existing camera, and the other way round.
    static LensSettings FromCamera(const Camera& camera);
    void ApplyTo(Camera& camera) const;
    // Numbers are interpolated; the projection switches to b's at the end of the blend.
    static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t);
};

struct CameraState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    LensSettings lens;

    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

}  // namespace engine
