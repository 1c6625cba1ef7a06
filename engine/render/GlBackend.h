// The OpenGL 3.3 core backend (loaded with GLEW) for the window's context.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class Shader;
class Texture;
class Window;
struct GlProgram;
struct RenderState;
struct GlTarget;

class GlBackend final : public RenderBackend {
public:
    // Null, with the reason in `error`, when OpenGL 3.3 cannot be loaded for the window's context.
    static std::unique_ptr<GlBackend> Create(Window& window, std::string* error = nullptr);
    ~GlBackend() override;

    const char* Name() const override { return "opengl"; }
    // The driver's own name for itself ("llvmpipe (LLVM 15.0.6, 256 bits)").
    const std::string& DeviceName() const { return _deviceName; }
    int MaxTextureSize() const override { return _maxTextureSize; }

    void SetRenderTarget(RenderTexture& target) override;
    void SetViewport(const glm::ivec4& rect) override;
    void Clear(bool color, bool depth, const glm::vec4& clearColor) override;
    void SetPass(const PassUniforms& pass) override;
    void Draw(const Mesh& mesh, const Material& material, const glm::mat4& model) override;
    bool ReadPixels(RenderTexture& source, const glm::ivec4& rect, std::vector<glm::u8vec4>& out) override;
    void Present(RenderTexture& screen, Window& window) override;

private:
    GlBackend() = default;
    GlProgram& ProgramOf(const Shader& shader);
    GlTarget& TargetOf(RenderTexture& target);
    unsigned TextureOf(const Texture& texture);
    void Resolve(GlTarget& target);
    void BindCurrent();
    void ApplyState(const RenderState& state);
    void SetProperties(const GlProgram& program, const Shader& shader, const Material& material);

    std::shared_ptr<int> _token = std::make_shared<int>(0);  // resources made by this context hold it weakly
    std::string _deviceName;
    int _maxTextureSize = 0;
    RenderTexture* _current = nullptr;
    GlTarget* _currentTarget = nullptr;
    PassUniforms _pass;
    glm::ivec4 _viewport{0};
    std::vector<float> _interleaved;  // scratch for uploads
    std::vector<glm::u8vec4> _readback;
    bool _reportedError = false;
    // Cached fixed-function state, to skip redundant calls.
    int _blend = -1;
    int _cull = -1;
    int _zWrite = -1;
    int _zTest = -1;
};

}  // namespace engine
