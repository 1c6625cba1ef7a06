/*
 * Copies lens values from and to a real camera and interpolates whole views. CameraState::Lerp
 * handles the placement and hands the lens to LensSettings::Lerp; both clamp t to 0..1, so a view
 * never goes past either end.
 */
#include "engine/vcam/CameraState.h"

#include <algorithm>

#include "engine/render/Camera.h"

namespace engine {

LensSettings LensSettings::FromCamera(const Camera& camera) {
    LensSettings lens;
    lens.fieldOfView = camera.FieldOfView();
    lens.orthographicSize = camera.OrthographicSize();
    lens.nearClipPlane = camera.NearClipPlane();
    lens.farClipPlane = camera.FarClipPlane();
    lens.orthographic = camera.Orthographic();
    return lens;
}

void LensSettings::ApplyTo(Camera& camera) const {
    camera.SetOrthographic(orthographic);
    camera.SetFieldOfView(fieldOfView);
    camera.SetOrthographicSize(orthographicSize);
    camera.SetClipPlanes(nearClipPlane, farClipPlane);
}

LensSettings LensSettings::Lerp(const LensSettings& a, const LensSettings& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    LensSettings out;
    out.fieldOfView = glm::mix(a.fieldOfView, b.fieldOfView, t);
    out.orthographicSize = glm::mix(a.orthographicSize, b.orthographicSize, t);
    out.nearClipPlane = glm::mix(a.nearClipPlane, b.nearClipPlane, t);
    out.farClipPlane = glm::mix(a.farClipPlane, b.farClipPlane, t);
    // A projection flag has no halfway value, so a's is kept until t reaches 1.
    out.orthographic = t < 1.0f ? a.orthographic : b.orthographic;
    return out;
}

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Returns b itself, so the end of a blend carries no rounding from the interpolation.
    if (t >= 1.0f) return b;
    CameraState out;
    out.position = glm::mix(a.position, b.position, t);
    // Normalizing keeps rounding in the slerp from leaving a rotation that is not of unit length.
    out.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, t));
    out.lens = LensSettings::Lerp(a.lens, b.lens, t);
    return out;
}

}  // namespace engine
