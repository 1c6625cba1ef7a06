// A view of the scene: perspective or orthographic lens, layers it sees, where it draws, and the conversions
// between world, viewport (0..1 over the camera's rectangle) and screen (pixels, origin bottom-left) points.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Ray.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

// The camera looks along its object's forward axis (+z), with +y up and +x to the right of the picture.
class Camera final : public Component {
public:
    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    // Vertical field of view in degrees (perspective).
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    // Half the height of the view in world units (orthographic).
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size);
    float NearClipPlane() const { return _near; }
    float FarClipPlane() const { return _far; }
    void SetClipPlanes(float nearPlane, float farPlane);
    // Width over height: the pixel rectangle's unless set.
    float Aspect() const;
    void SetAspect(float aspect) { _aspect = aspect; }
    void ResetAspect() { _aspect = 0.0f; }

    // Cameras draw in increasing depth; those with a target texture before those drawing to the screen.
    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    // Bit n set: objects on layer n are drawn.
    uint32_t CullingMask() const { return _cullingMask; }
    void SetCullingMask(uint32_t mask) { _cullingMask = mask; }
    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && ((_cullingMask >> layer) & 1u) != 0; }
    CameraClearFlags ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
    glm::vec4 BackgroundColor() const { return _background; }
    void SetBackgroundColor(const glm::vec4& color) { _background = color; }

    // The part of the target drawn to, as (x, y, width, height) fractions.
    glm::vec4 Rect() const { return _rect; }
    void SetRect(const glm::vec4& rect);
    // Null draws to the screen.
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return _target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { _target = std::move(target); }
    // The rectangle in pixels of the target (or the screen).
    glm::vec4 PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;

    glm::mat4 WorldToCameraMatrix() const;  // into OpenGL eye space (looking down -z)
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    // Screen and viewport points carry z = the distance in front of the camera along its forward axis.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // From the camera through the pixel (from the near plane for orthographic cameras).
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    // Height and width of the view at a distance in front of the camera (constant when orthographic).
    float FrustumHeightAtDistance(float distance) const;
    float FrustumWidthAtDistance(float distance) const;

    // Draws this camera now, into its target texture or the screen (through the graphics module).
    void Render();

    // The first active, enabled camera tagged "MainCamera", or null.
    static Camera* Main();
    // Every active, enabled camera of the loaded scenes, in creation order.
    static void AllCameras(std::vector<Camera*>& out);

private:
    // The camera-space point (x right, y up, z forward) of a viewport point at depth z, and back.
    glm::vec3 ViewportToLocal(const glm::vec3& viewport) const;
    glm::vec3 LocalToViewport(const glm::vec3& local) const;
    glm::vec2 HalfExtentsAt(float depth) const;

    bool _orthographic = false;
    float _fieldOfView = 60.0f;
    float _orthographicSize = 5.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    float _aspect = 0.0f;
    float _depth = 0.0f;
    uint32_t _cullingMask = 0xffffffffu;
    CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
    glm::vec4 _background{0.19f, 0.30f, 0.47f, 1.0f};
    glm::vec4 _rect{0.0f, 0.0f, 1.0f, 1.0f};
    std::shared_ptr<RenderTexture> _target;
};

}  // namespace engine
