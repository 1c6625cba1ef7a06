// Renders one object with an orthographic camera into a texture (the balls' number textures are made this way).
#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/render/Camera.h"

namespace engine {
class GameObject;
class Texture2D;
}  // namespace engine

namespace Tierfall {

class CameraTextureGenerator : public engine::Component {
public:
    // Scene wiring and tuning (before creation).
    engine::ObjRef<engine::Camera> _projectionCamera;
    glm::ivec2 _textureSize{256, 256};
    float _textureMargin = 0.1f;  // margin on each side, as a fraction of the object's size

    float TextureMargin() const { return _textureMargin; }
    void SetTextureMargin(float margin) { _textureMargin = margin; }

    // Switches the projection camera's object off; it only draws when asked.
    void Awake() override;

    std::shared_ptr<engine::Texture2D> GenerateTextureFrom(engine::GameObject* fromObject, float objectSize);
    // The object is borrowed under the generator for the capture and put back exactly where it was. Null (logged)
    // without an object or a projection camera; the caller owns the texture.
    std::shared_ptr<engine::Texture2D> GenerateTextureFrom(engine::GameObject* fromObject, float objectSize,
                                                           float textureMargin);
};

}  // namespace Tierfall
