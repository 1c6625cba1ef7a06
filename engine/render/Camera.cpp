/*
 * Turns lens settings and the object's position and rotation into matrices, point conversions and
 * picking rays. Points travel from world to camera-local to viewport to screen pixels and back;
 * both directions take the view's size at a depth from HalfExtentsAt, which is what makes them
 * inverses of each other. PixelRect ties viewport to pixels and also supplies the aspect ratio
 * when none is set. Main and AllCameras search the world at each call, so no list of cameras has
 * to be kept up to date.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
// Needed before clamping, because std::clamp hands a NaN back unchanged.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

// The range keeps the tangent of the half angle positive and finite, which HalfExtentsAt relies
// on.
void Camera::SetFieldOfView(float degrees) { _fieldOfView = std::clamp(Finite(degrees, 60.0f), 0.01f, 179.0f); }

void Camera::SetOrthographicSize(float size) { _orthographicSize = std::max(Finite(size, 5.0f), 1e-4f); }

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    // The near plane is settled first because the far plane is held beyond it: (5, 2) becomes near
    // 5 and far 5.001.
    _near = std::max(Finite(nearPlane, 0.3f), 1e-4f);
    _far = std::max(Finite(farPlane, 1000.0f), _near + 1e-3f);
}

void Camera::SetRect(const glm::vec4& rect) {
    glm::vec4 r = glm::clamp(rect, glm::vec4(0.0f), glm::vec4(1.0f));
    // With the corner already clamped, the size shrinks to what is left of the target: x 0.75 with
    // width 0.5 ends as width 0.25.
    r.z = std::min(r.z, 1.0f - r.x);
    r.w = std::min(r.w, 1.0f - r.y);
    _rect = r;
}

float Camera::Aspect() const {
    // Zero, which ResetAspect stores, means the ratio follows the pixel rectangle; negative and
    // non-finite values are treated the same way.
    if (_aspect > 0.0f && std::isfinite(_aspect)) return _aspect;
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

glm::vec4 Camera::PixelRect() const {
    const float w = static_cast<float>(_target ? _target->Width() : Screen::Width());
    const float h = static_cast<float>(_target ? _target->Height() : Screen::Height());
    // At least one pixel each way, so an empty rectangle does not make ScreenToViewportPoint
    // divide by zero.
    return {_rect.x * w, _rect.y * h, std::max(_rect.z * w, 1.0f), std::max(_rect.w * h, 1.0f)};
}

int Camera::PixelWidth() const { return std::max(1, static_cast<int>(std::lround(PixelRect().z))); }
int Camera::PixelHeight() const { return std::max(1, static_cast<int>(std::lround(PixelRect().w))); }

glm::mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    // The object's scale is left out, as it is in WorldToViewportPoint, so a scaled parent or
    // object does not stretch the picture.
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // Our cameras look along +z; OpenGL's eye space looks down -z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (_orthographic) {
        const float h = _orthographicSize, w = h * aspect;
        return glm::ortho(-w, w, -h, h, _near, _far);
    }
    return glm::perspective(glm::radians(_fieldOfView), aspect, _near, _far);
}

glm::vec2 Camera::HalfExtentsAt(float depth) const {
    // With 60 degrees at depth 10 the half height is 10 * tan(30°), about 5.77. A negative depth
    // gives negative extents in perspective.
    const float halfHeight = _orthographic ? _orthographicSize : depth * std::tan(glm::radians(_fieldOfView) * 0.5f);
    return {halfHeight * Aspect(), halfHeight};
}

glm::vec3 Camera::LocalToViewport(const glm::vec3& local) const {
    glm::vec2 half = HalfExtentsAt(local.z);
    // Behind the eye the point still projects (mirrored), as a pinhole would; exactly at the eye it cannot.
    if (std::abs(half.x) < 1e-12f || std::abs(half.y) < 1e-12f) half = glm::vec2(1e-12f);
    const glm::vec2 ndc = glm::vec2(local.x, local.y) / half;
    return {ndc * 0.5f + 0.5f, local.z};
}

glm::vec3 Camera::ViewportToLocal(const glm::vec3& viewport) const {
    // Maps 0..1 to -1..1. In perspective a depth of 0 puts every viewport point on the eye itself.
    const glm::vec2 ndc = glm::vec2(viewport) * 2.0f - 1.0f;
    return {ndc * HalfExtentsAt(viewport.z), viewport.z};
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const Transform& t = GetTransform();
    return LocalToViewport(glm::inverse(t.Rotation()) * (world - t.Position()));
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * ViewportToLocal(viewport);
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    const glm::vec4 r = PixelRect();
    return {r.x + viewport.x * r.z, r.y + viewport.y * r.w, viewport.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    const glm::vec4 r = PixelRect();
    return {(screen.x - r.x) / r.z, (screen.y - r.y) / r.w, screen.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    // Joining the same viewport point on both clip planes serves both lenses: the rays fan out in
    // perspective and run parallel when orthographic.
    const glm::vec3 nearPoint = ViewportToWorldPoint({viewport, _near});
    const glm::vec3 farPoint = ViewportToWorldPoint({viewport, _far});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    // The depth of 0 is dropped again by the conversion to vec2.
    return ViewportPointToRay(glm::vec2(ScreenToViewportPoint({screen, 0.0f})));
}

float Camera::FrustumHeightAtDistance(float distance) const { return HalfExtentsAt(distance).y * 2.0f; }

float Camera::FrustumWidthAtDistance(float distance) const { return HalfExtentsAt(distance).x * 2.0f; }

void Camera::Render() {
    if (Graphics* graphics = Graphics::Current()) {
        graphics->RenderCamera(*this);
    } else {
        Debug::LogWarning("Camera.Render: no graphics module, nothing drawn");
    }
}

Camera* Camera::Main() {
    if (!World::Exists()) return nullptr;
    // Kept between calls to reuse its storage, so calls must not overlap on different threads.
    static std::vector<Camera*> cameras;
    cameras.clear();
    World::Current().FindObjectsOfType(cameras);
    for (Camera* c : cameras)
        if (c->Enabled() && c->GetGameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
    // Cleared before the world check, so the caller gets an empty list when no world exists.
    out.clear();
    if (!World::Exists()) return;
    World::Current().FindObjectsOfType(out);
    std::erase_if(out, [](Camera* c) { return !c->Enabled(); });
}

}  // namespace engine
