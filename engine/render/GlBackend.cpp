#include "engine/render/GlBackend.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/app/Window.h"
#include "engine/core/Log.h"
#include "engine/render/GpuResource.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// A GL object outlives neither its context nor the backend: once the backend is gone, the context (and every
// object in it) has been destroyed with the window, so the destructors must not call GL.
struct GlOwned : GpuResource {
    std::weak_ptr<int> owner;
    bool Alive() const { return !owner.expired(); }
};

struct GlMesh final : GlOwned {
    GLuint vao = 0, vbo = 0, ebo = 0;
    uint64_t version = 0;
    GLsizei indexCount = 0;
    GLenum mode = GL_TRIANGLES;
    ~GlMesh() override {
        if (!Alive()) return;
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ebo);
        glDeleteVertexArrays(1, &vao);
    }
};

struct GlTexture final : GlOwned {
    GLuint id = 0;
    uint64_t version = 0;
    uint64_t refused = 0;  // the version that was too large to upload, so that it is logged once
    ~GlTexture() override {
        if (Alive()) glDeleteTextures(1, &id);
    }
};

constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4

GLint FilterOf(FilterMode mode, bool mipmaps) {
    if (mode == FilterMode::Point) return mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    if (mode == FilterMode::Trilinear && mipmaps) return GL_LINEAR_MIPMAP_LINEAR;
    return mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
}

void SetSampling(const Texture& texture, bool mipmaps) {
    const GLint wrap = texture.Wrap() == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, FilterOf(texture.Filter(), mipmaps));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture.Filter() == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
}

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    if (program) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

GLuint Compile(GLenum stage, const char* prelude, const std::string& body, const std::string& name) {
    GLuint shader = glCreateShader(stage);
    const char* parts[2] = {prelude, body.c_str()};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        Debug::LogError("shader \"" + name + "\" (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                        ") does not compile: " + InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

struct GlProgram final : GlOwned {
    GLuint id = 0;
    enum Builtin { ObjectToWorld, NormalMatrix, MatrixV, MatrixP, MatrixVP, CameraPos, LightDir, LightColor, Ambient,
                   TimeValue, BuiltinCount };
    GLint builtins[BuiltinCount] = {};
    struct Property {
        std::string name;
        GLint location;
        GLenum type;
        int unit;
    };
    std::vector<Property> properties;
    ~GlProgram() override {
        if (Alive() && id) glDeleteProgram(id);
    }
};

struct GlTarget final : GlOwned {
    GLuint fbo = 0, color = 0, depth = 0;      // the resolved image, sampled and read
    GLuint msFbo = 0, msColor = 0, msDepth = 0;  // drawn into when multisampled
    int width = 0, height = 0, samples = 1;
    uint64_t version = 0;
    bool needsResolve = false;
    // The backend's "current target" slot: a target freed while bound must not leave it dangling.
    GlTarget** current = nullptr;
    GLuint DrawFbo() const { return samples > 1 ? msFbo : fbo; }
    ~GlTarget() override {
        if (!Alive()) return;
        if (current && *current == this) *current = nullptr;
        glDeleteFramebuffers(1, &fbo);
        glDeleteFramebuffers(1, &msFbo);
        glDeleteTextures(1, &color);
        GLuint rbs[3] = {depth, msColor, msDepth};
        glDeleteRenderbuffers(3, rbs);
    }
};

namespace {

template <class T>
T* Owned(GpuSlot& slot, const std::shared_ptr<int>& token) {
    auto* r = dynamic_cast<T*>(slot.Get());
    if (r && r->owner.lock() == token) return r;
    auto fresh = std::make_unique<T>();
    fresh->owner = token;
    r = fresh.get();
    slot.Set(std::move(fresh));
    return r;
}

bool BuildProgram(GlProgram& p, const Shader& shader) {
    GLuint vs = Compile(GL_VERTEX_SHADER, Shader::VertexPrelude(), shader.VertexSource(), shader.Name());
    GLuint fs = Compile(GL_FRAGMENT_SHADER, Shader::FragmentPrelude(), shader.FragmentSource(), shader.Name());
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        Debug::LogError("shader \"" + shader.Name() + "\" does not link: " + InfoLog(program, true));
        glDeleteProgram(program);
        return false;
    }
    p.id = program;
    static const char* const names[GlProgram::BuiltinCount] = {
        "tf_ObjectToWorld", "tf_NormalMatrix", "tf_MatrixV",    "tf_MatrixP",  "tf_MatrixVP",
        "tf_CameraPos",     "tf_LightDir",     "tf_LightColor", "tf_Ambient",  "tf_Time"};
    for (int i = 0; i < GlProgram::BuiltinCount; ++i) p.builtins[i] = glGetUniformLocation(program, names[i]);

    glUseProgram(program);
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof(name), &length, &size, &type, name);
        std::string_view n(name, static_cast<size_t>(length));
        if (n.substr(0, 3) == "tf_") continue;
        GlProgram::Property prop{std::string(n), glGetUniformLocation(program, name), type, -1};
        if (type == GL_SAMPLER_2D) {
            prop.unit = unit++;
            glUniform1i(prop.location, prop.unit);
        }
        p.properties.push_back(std::move(prop));
    }
    return true;
}

// One interleaved vertex buffer (position, normal, uv, colour) and an index buffer, bound to a new vertex array.
void CreateVertexArray(GlMesh& gm) {
    glGenVertexArrays(1, &gm.vao);
    glGenBuffers(1, &gm.vbo);
    glGenBuffers(1, &gm.ebo);
    glBindVertexArray(gm.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ebo);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<size_t>(sizes[a]);
    }
}

// The mesh's arrays as one array of vertices; a missing array reads as its default (normal towards the camera,
// uv 0, white).
void Interleave(const Mesh& mesh, std::vector<float>& out) {
    const size_t n = static_cast<size_t>(mesh.VertexCount());
    out.resize(n * kFloatsPerVertex);
    const bool hasN = !mesh.Normals().empty(), hasUV = !mesh.UVs().empty(), hasC = !mesh.Colors().empty();
    for (size_t i = 0; i < n; ++i) {
        float* d = &out[i * kFloatsPerVertex];
        const glm::vec3 p = mesh.Vertices()[i];
        const glm::vec3 nn = hasN ? mesh.Normals()[i] : glm::vec3(0, 0, -1);
        const glm::vec2 uv = hasUV ? mesh.UVs()[i] : glm::vec2(0.0f);
        const glm::vec4 c = hasC ? mesh.Colors()[i] : glm::vec4(1.0f);
        const float v[kFloatsPerVertex] = {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
        std::memcpy(d, v, sizeof(v));
    }
}

// Brings the GPU copy up to the mesh's version; a mesh with inconsistent arrays is logged and left with no
// indices, so it is not drawn until it changes.
void UploadMesh(GlMesh& gm, const Mesh& mesh, std::vector<float>& scratch) {
    if (!mesh.IsValid()) {
        Debug::LogError("mesh \"" + mesh.Name() + "\" has inconsistent arrays; not drawn");
        gm.version = mesh.Version();
        gm.indexCount = 0;
        return;
    }
    if (!gm.vao) CreateVertexArray(gm);
    Interleave(mesh, scratch);
    glBindVertexArray(gm.vao);
    const GLenum usage = mesh.IsDynamic() ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
                 mesh.Indices().data(), usage);
    gm.indexCount = static_cast<GLsizei>(mesh.Indices().size());
    gm.mode = mesh.Topology() == MeshTopology::Lines ? GL_LINES : GL_TRIANGLES;
    gm.version = mesh.Version();
}

// The pass and object matrices and the light, for the built-ins the program uses.
void SetBuiltins(const GlProgram& program, const PassUniforms& pass, const glm::mat4& model) {
    const GLint* b = program.builtins;
    const glm::mat4 vp = pass.projection * pass.view;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    if (b[GlProgram::ObjectToWorld] >= 0) glUniformMatrix4fv(b[GlProgram::ObjectToWorld], 1, GL_FALSE, &model[0][0]);
    if (b[GlProgram::NormalMatrix] >= 0) glUniformMatrix3fv(b[GlProgram::NormalMatrix], 1, GL_FALSE, &normalMatrix[0][0]);
    if (b[GlProgram::MatrixV] >= 0) glUniformMatrix4fv(b[GlProgram::MatrixV], 1, GL_FALSE, &pass.view[0][0]);
    if (b[GlProgram::MatrixP] >= 0) glUniformMatrix4fv(b[GlProgram::MatrixP], 1, GL_FALSE, &pass.projection[0][0]);
    if (b[GlProgram::MatrixVP] >= 0) glUniformMatrix4fv(b[GlProgram::MatrixVP], 1, GL_FALSE, &vp[0][0]);
    if (b[GlProgram::CameraPos] >= 0) glUniform3fv(b[GlProgram::CameraPos], 1, &pass.cameraPosition[0]);
    if (b[GlProgram::LightDir] >= 0) glUniform3fv(b[GlProgram::LightDir], 1, &pass.lightDirection[0]);
    if (b[GlProgram::LightColor] >= 0) glUniform3fv(b[GlProgram::LightColor], 1, &pass.lightColor[0]);
    if (b[GlProgram::Ambient] >= 0) glUniform3fv(b[GlProgram::Ambient], 1, &pass.ambient[0]);
    if (b[GlProgram::TimeValue] >= 0) glUniform1f(b[GlProgram::TimeValue], pass.time);
}

// A float, int or bool property: the material's, else the shader's default, else 0.
void SetScalar(const GlProgram::Property& prop, const MaterialProperties& own, const MaterialProperties& defaults) {
    const float* f = own.FindFloat(prop.name);
    if (!f) f = defaults.FindFloat(prop.name);
    const float value = f ? *f : 0.0f;
    if (prop.type == GL_FLOAT) {
        glUniform1f(prop.location, value);
    } else {
        glUniform1i(prop.location, static_cast<GLint>(value));
    }
}

// A vector property (2, 3 or 4 components): the material's, else the shader's default, else white.
void SetVector(const GlProgram::Property& prop, const MaterialProperties& own, const MaterialProperties& defaults) {
    const glm::vec4* v = own.FindVector(prop.name);
    if (!v) v = defaults.FindVector(prop.name);
    const glm::vec4 value = v ? *v : glm::vec4(1.0f);
    if (prop.type == GL_FLOAT_VEC4) {
        glUniform4fv(prop.location, 1, &value[0]);
    } else if (prop.type == GL_FLOAT_VEC3) {
        glUniform3fv(prop.location, 1, &value[0]);
    } else {
        glUniform2fv(prop.location, 1, &value[0]);
    }
}

}  // namespace

std::unique_ptr<GlBackend> GlBackend::Create(Window& window, std::string* error) {
    (void)window;  // its context is current: Window::Open made it so
    glewExperimental = GL_TRUE;
    const GLenum status = glewInit();
    if (status != GLEW_OK) {
        if (error) *error = std::string("GLEW cannot load OpenGL: ") + reinterpret_cast<const char*>(glewGetErrorString(status));
        return nullptr;
    }
    // GLEW probes with a call that core profiles reject; clear what it left.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (!GLEW_VERSION_3_3) {
        if (error) *error = "OpenGL 3.3 is not available";
        return nullptr;
    }
    std::unique_ptr<GlBackend> backend(new GlBackend());
    const GLubyte* renderer = glGetString(GL_RENDERER);
    const GLubyte* version = glGetString(GL_VERSION);
    backend->_deviceName = std::string(renderer ? reinterpret_cast<const char*>(renderer) : "?") + ", OpenGL " +
                           (version ? reinterpret_cast<const char*>(version) : "?");
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    backend->_maxTextureSize = static_cast<int>(maxTexture);
    // Our world is left-handed (the camera looks along +z) and the view flips z, so outside faces wind clockwise.
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return backend;
}

GlBackend::~GlBackend() {
    // Every GL object goes with the context; the token tells their holders not to delete them again.
    _token.reset();
}

GlProgram& GlBackend::ProgramOf(const Shader& shader) {
    GlProgram* p = dynamic_cast<GlProgram*>(shader.Gpu().Get());
    if (!p || p->owner.lock() != _token) {
        p = Owned<GlProgram>(shader.Gpu(), _token);
        BuildProgram(*p, shader);  // logs why when it fails
    }
    // Draw in the error colour rather than nothing, so that the fault is seen.
    if (p->id == 0 && shader.Name() != "Hidden/Error") return ProgramOf(*Shader::Find("Hidden/Error"));
    return *p;
}

GlTarget& GlBackend::TargetOf(RenderTexture& rt) {
    GlTarget* t = Owned<GlTarget>(rt.Gpu(), _token);
    if (t->fbo && t->version == rt.Version()) return *t;
    if (t->fbo) {
        // Size or settings changed: rebuild from scratch.
        auto fresh = std::make_unique<GlTarget>();
        fresh->owner = _token;
        t = fresh.get();
        rt.Gpu().Set(std::move(fresh));
        _currentTarget = nullptr;
    }
    t->current = &_currentTarget;
    t->width = rt.Width();
    t->height = rt.Height();
    // Drivers cap multisampling (llvmpipe at 4); asking for more gives an incomplete target.
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    t->samples = std::min(rt.AntiAliasing(), std::max(1, static_cast<int>(maxSamples)));
    t->version = rt.Version();
    const GLenum depthFormat = rt.DepthBits() >= 32 ? GL_DEPTH_COMPONENT32F
                               : rt.DepthBits() >= 24 ? GL_DEPTH_COMPONENT24
                                                      : GL_DEPTH_COMPONENT16;
    glGenTextures(1, &t->color);
    glBindTexture(GL_TEXTURE_2D, t->color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    SetSampling(rt, false);
    glGenFramebuffers(1, &t->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->color, 0);
    if (rt.DepthBits() > 0 && t->samples == 1) {
        glGenRenderbuffers(1, &t->depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t->depth);
        glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, t->width, t->height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::LogError("render target " + std::to_string(t->width) + "x" + std::to_string(t->height) +
                        " is incomplete");
    if (t->samples > 1) {
        glGenFramebuffers(1, &t->msFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t->msFbo);
        glGenRenderbuffers(1, &t->msColor);
        glBindRenderbuffer(GL_RENDERBUFFER, t->msColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, t->samples, GL_RGBA8, t->width, t->height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t->msColor);
        if (rt.DepthBits() > 0) {
            glGenRenderbuffers(1, &t->msDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, t->msDepth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, t->samples, depthFormat, t->width, t->height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->msDepth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Debug::LogError("multisampled render target is incomplete");
    }
    BindCurrent();
    return *t;
}

unsigned GlBackend::TextureOf(const Texture& texture) {
    if (auto* rt = dynamic_cast<const RenderTexture*>(&texture)) {
        GlTarget& t = TargetOf(const_cast<RenderTexture&>(*rt));
        if (t.needsResolve) Resolve(t);
        return t.color;
    }
    const auto* t2d = dynamic_cast<const Texture2D*>(&texture);
    if (!t2d) return 0;
    GlTexture* t = Owned<GlTexture>(texture.Gpu(), _token);
    if (t->id && t->version == texture.Version()) return t->id;
    if (t->refused == texture.Version()) return TextureOf(*Texture2D::White());
    // GL refuses a larger image and keeps the old one, which no longer matches what the texture's users expect.
    if (t2d->Width() > _maxTextureSize || t2d->Height() > _maxTextureSize) {
        Debug::LogError("texture \"" + texture.Name() + "\" (" + std::to_string(t2d->Width()) + "x" +
                        std::to_string(t2d->Height()) + ") is larger than this device's limit of " +
                        std::to_string(_maxTextureSize) + " pixels; drawn plain white");
        if (t->id) glDeleteTextures(1, &t->id);
        t->id = 0;
        t->refused = texture.Version();
        return TextureOf(*Texture2D::White());
    }
    t->version = texture.Version();
    if (!t->id) glGenTextures(1, &t->id);
    glBindTexture(GL_TEXTURE_2D, t->id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2d->Width(), t2d->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t2d->Pixels32().data());
    if (t2d->HasMipmaps()) glGenerateMipmap(GL_TEXTURE_2D);
    SetSampling(*t2d, t2d->HasMipmaps());
    return t->id;
}

void GlBackend::Resolve(GlTarget& t) {
    if (t.samples > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t.msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
        glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        BindCurrent();
    }
    t.needsResolve = false;
}

void GlBackend::BindCurrent() {
    glBindFramebuffer(GL_FRAMEBUFFER, _currentTarget ? _currentTarget->DrawFbo() : 0);
}

void GlBackend::SetRenderTarget(RenderTexture& target) {
    _current = &target;
    _currentTarget = &TargetOf(target);
    BindCurrent();
    SetViewport({0, 0, _currentTarget->width, _currentTarget->height});
}

void GlBackend::SetViewport(const glm::ivec4& rect) {
    _viewport = rect;
    glViewport(rect.x, rect.y, rect.z, rect.w);
}

void GlBackend::Clear(bool color, bool depth, const glm::vec4& clearColor) {
    GLbitfield mask = 0;
    if (color) {
        glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        // Clearing depth needs depth writes on.
        glDepthMask(GL_TRUE);
        _zWrite = 1;
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (!mask) return;
    // glClear ignores the viewport: a camera drawing to part of the target clears only its part.
    const bool partial = _currentTarget && (_viewport.x > 0 || _viewport.y > 0 || _viewport.z < _currentTarget->width ||
                                            _viewport.w < _currentTarget->height);
    if (partial) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(_viewport.x, _viewport.y, _viewport.z, _viewport.w);
    }
    glClear(mask);
    if (partial) glDisable(GL_SCISSOR_TEST);
    if (_currentTarget && _currentTarget->samples > 1) _currentTarget->needsResolve = true;
}

void GlBackend::SetPass(const PassUniforms& pass) { _pass = pass; }

void GlBackend::ApplyState(const RenderState& s) {
    const int blend = static_cast<int>(s.blend);
    if (blend != _blend) {
        _blend = blend;
        switch (s.blend) {
            case BlendMode::Opaque: glDisable(GL_BLEND); break;
            case BlendMode::Alpha:
                glEnable(GL_BLEND);
                // Colour blends by alpha; alpha accumulates coverage, so read-back keeps an opaque picture opaque.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Additive:
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                break;
            case BlendMode::Premultiplied:
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
        }
    }
    const int cull = static_cast<int>(s.cull);
    if (cull != _cull) {
        _cull = cull;
        if (s.cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
    }
    if (int z = s.zWrite ? 1 : 0; z != _zWrite) {
        _zWrite = z;
        glDepthMask(z ? GL_TRUE : GL_FALSE);
    }
    if (int z = s.zTest ? 1 : 0; z != _zTest) {
        _zTest = z;
        if (z) {
            glEnable(GL_DEPTH_TEST);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
    }
}

void GlBackend::Draw(const Mesh& mesh, const Material& material, const glm::mat4& model) {
    if (!_currentTarget || mesh.VertexCount() == 0 || mesh.Indices().empty()) return;
    GlMesh* gm = Owned<GlMesh>(mesh.Gpu(), _token);
    if (!gm->vao || gm->version != mesh.Version()) UploadMesh(*gm, mesh, _interleaved);
    if (gm->indexCount == 0) return;

    const Shader& shader = *material.GetShader();
    GlProgram& program = ProgramOf(shader);
    glUseProgram(program.id);
    ApplyState(material.State());
    SetBuiltins(program, _pass, model);
    SetProperties(program, shader, material);
    glBindVertexArray(gm->vao);
    glDrawElements(gm->mode, gm->indexCount, GL_UNSIGNED_INT, nullptr);
    if (_currentTarget->samples > 1) _currentTarget->needsResolve = true;
}

// Each property the program declares, from the material, else from the shader's defaults.
void GlBackend::SetProperties(const GlProgram& program, const Shader& shader, const Material& material) {
    const MaterialProperties& own = material.Properties();
    const MaterialProperties& defaults = shader.Defaults();
    for (const GlProgram::Property& prop : program.properties) {
        switch (prop.type) {
            case GL_FLOAT:
            case GL_INT:
            case GL_BOOL: SetScalar(prop, own, defaults); break;
            case GL_FLOAT_VEC2:
            case GL_FLOAT_VEC3:
            case GL_FLOAT_VEC4: SetVector(prop, own, defaults); break;
            case GL_SAMPLER_2D: {
                const std::shared_ptr<Texture>* t = own.FindTexture(prop.name);
                if (!t || !*t) t = defaults.FindTexture(prop.name);
                const Texture& texture = t && *t ? **t : *Texture2D::White();
                const GLuint id = TextureOf(texture);
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(prop.unit));
                glBindTexture(GL_TEXTURE_2D, id);
                break;
            }
            default:
                break;
        }
    }
}

bool GlBackend::ReadPixels(RenderTexture& source, const glm::ivec4& rect, std::vector<glm::u8vec4>& out) {
    if (rect.x < 0 || rect.y < 0 || rect.z <= 0 || rect.w <= 0 || rect.x + rect.z > source.Width() ||
        rect.y + rect.w > source.Height())
        return false;
    GlTarget& t = TargetOf(source);
    if (t.needsResolve) Resolve(t);
    out.resize(static_cast<size_t>(rect.z) * static_cast<size_t>(rect.w));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
    glReadPixels(rect.x, rect.y, rect.z, rect.w, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    BindCurrent();
    return true;
}

void GlBackend::Present(RenderTexture& screen, Window& window) {
    GlTarget& t = TargetOf(screen);
    if (t.needsResolve) Resolve(t);
    const glm::ivec2 size = window.DrawableSize();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const bool same = size.x == t.width && size.y == t.height;
    glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    BindCurrent();
    window.Swap();
    if (const GLenum e = glGetError(); e != GL_NO_ERROR && !_reportedError) {
        _reportedError = true;  // once: a broken driver would otherwise flood the log every frame
        Debug::LogWarning("OpenGL reported error " + std::to_string(e) + " during the frame");
    }
}

}  // namespace engine
