// What the renderer asks of a graphics API: targets, clears, draws, read-back and presenting the picture.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DrawList.h"

namespace engine {

class Material;
class Mesh;
class RenderTexture;
class Window;

// Per-pass values every shader can read (see Shader.h for their names).
struct PassUniforms {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 lightDirection{0.0f, 0.0f, 1.0f};
    glm::vec3 lightColor{1.0f};
    glm::vec3 ambient{0.35f};
    float time = 0.0f;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual const char* Name() const = 0;
    // The null backend draws nothing; reads answer the last clear colour.
    virtual bool IsNull() const { return false; }
    // The widest and tallest texture the device takes, in pixels; 0 when it has no such limit (the null backend).
    virtual int MaxTextureSize() const { return 0; }

    // Every following clear and draw goes to this target until the next call.
    virtual void SetRenderTarget(RenderTexture& target) = 0;
    // (x, y, width, height) in pixels of the current target, from its bottom-left corner.
    virtual void SetViewport(const glm::ivec4& rect) = 0;
    virtual void Clear(bool color, bool depth, const glm::vec4& clearColor) = 0;
    virtual void SetPass(const PassUniforms& pass) = 0;
    virtual void Draw(const Mesh& mesh, const Material& material, const glm::mat4& model) = 0;
    // A camera's sorted list. A backend may merge items into fewer calls where that leaves the picture as it is;
    // by default each item is one Draw.
    virtual void DrawItems(const DrawItem* items, size_t count) {
        for (size_t i = 0; i < count; ++i) Draw(*items[i].mesh, *items[i].material, items[i].model);
    }
    // Pixels of the rectangle, bottom row first, RGBA8. False when the rectangle leaves the target.
    virtual bool ReadPixels(RenderTexture& source, const glm::ivec4& rect, std::vector<glm::u8vec4>& out) = 0;
    // Shows the screen target in the window.
    virtual void Present(RenderTexture& screen, Window& window) = 0;
};

}  // namespace engine
