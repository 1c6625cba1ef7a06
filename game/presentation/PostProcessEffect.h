// A screen effect a camera runs around each of its renders: before, on the rendered image, and after.
#pragma once

#include <memory>

namespace engine {
class Camera;
class RenderTexture;
class Texture2D;
}  // namespace engine

namespace Tierfall {

class PostProcessEffect {
public:
    virtual ~PostProcessEffect() = default;

    virtual void PreRender(engine::Camera& camera) = 0;
    // Draws src into dest (null: the screen picture).
    virtual void Render(const std::shared_ptr<engine::RenderTexture>& src, engine::RenderTexture* dest) = 0;
    virtual void PostRender(engine::Camera& camera) = 0;
    // A still of the camera's view made with this effect; the caller owns it. Nothing unless overridden.
    virtual std::shared_ptr<engine::Texture2D> GenerateTexture(engine::Camera& /*camera*/) { return nullptr; }
};

}  // namespace Tierfall
