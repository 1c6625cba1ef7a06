// The OpenGL 3.3 core backend (loaded with GLEW) for the window's context.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class Shader;
class Texture;
class Window;
struct GlMesh;
struct GlProgram;
struct RenderState;
struct GlTarget;

// OpenGL calls the backend has made since its counts were last reset (the render benchmark reports them).
struct GlCallCounts {
    long total = 0;       // every GL call
    long draws = 0;       // glDrawElements and glDrawElementsInstanced
    long instances = 0;   // objects placed by the instanced draws among them
    long programs = 0;    // glUseProgram
    long uniforms = 0;    // glUniform*
    long textures = 0;    // glBindTexture and glActiveTexture
    long uploads = 0;     // buffer and texture data sent
};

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
    // Draws the list in as few calls as keep the picture: items that differ only in their placement go in one
    // instanced call, and opaque items of one queue and sorting order, which the depth test orders anyway, are
    // grouped so. Everything else is drawn one by one, in the list's order.
    void DrawItems(const DrawItem* items, size_t count) override;
    bool ReadPixels(RenderTexture& source, const glm::ivec4& rect, std::vector<glm::u8vec4>& out) override;
    void Present(RenderTexture& screen, Window& window) override;

    const GlCallCounts& Counts() const { return _counts; }
    void ResetCounts() { _counts = {}; }
    // On by default; off draws every item with its own call (to compare pictures and costs).
    void SetInstancing(bool on) { _instancing = on; }
    bool Instancing() const { return _instancing; }

private:
    // One item of a run as the batching sees it: what it binds and the values its properties resolve to.
    struct Batchable {
        GlMesh* mesh = nullptr;  // null: nothing to draw
        GlProgram* program = nullptr;
        int state = 0;
        size_t values = 0;  // offset in _itemValues
        uint64_t hash = 0;
        bool done = false;
    };
    GlBackend() = default;
    GlProgram& ProgramOf(const Shader& shader);
    GlTarget& TargetOf(RenderTexture& target);
    unsigned TextureOf(const Texture& texture);
    void Resolve(GlTarget& target);
    void BindCurrent();
    void ApplyState(const RenderState& state);
    void SetProperties(GlProgram& program, const Shader& shader, const Material& material);
    void SetBuiltins(GlProgram& program, const glm::mat4* model);
    GlMesh* MeshReady(const Mesh& mesh);
    GlProgram* InstancedProgramOf(GlProgram& plain, const Shader& shader);
    void UseProgram(GlProgram& program);
    void BindVertexArray(unsigned vao);
    void BindTexture(int unit, unsigned id);
    void NoteTextureBound(unsigned id);  // a texture bound on the active unit to upload it
    void ForgetBindingsIfDeleted();
    bool Describe(const DrawItem& item, Batchable& out);
    void DrawInstanced(const DrawItem* const* items, size_t count);
    bool Uniform(GlProgram& program, int slot, const float* values, int floats);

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
    bool _instancing = true;
    GlCallCounts _counts;
    glm::mat4 _viewProjection{1.0f};
    // What GL has bound now, to skip sets that change nothing; forgotten whenever any GL object is deleted
    // (names are reused, so a cached name could stand for a new object).
    int _seenDeletions = -1;  // nothing known yet
    unsigned _program = ~0u;  // ~0: not known
    unsigned _vertexArray = ~0u;
    int _activeUnit = -1;
    static constexpr int kUnits = 16;  // texture units GL 3.3 guarantees
    unsigned _unitTextures[kUnits] = {};  // per unit; ~0 when not known
    unsigned _instanceBuffer = 0;
    std::vector<float> _instanceData;
    std::vector<float> _itemValues;    // resolved property values of the items of one run
    std::vector<Batchable> _batchable;  // per item of the run
    std::vector<const DrawItem*> _group;
    // Cached fixed-function state, to skip redundant calls.
    int _blend = -1;
    int _cull = -1;
    int _zWrite = -1;
    int _zTest = -1;
};

}  // namespace engine
