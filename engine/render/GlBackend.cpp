/*
 * Turns the engine's meshes, materials, textures and render targets into OpenGL 3.3 calls,
 * building each GPU object on first use and rebuilding it when its source's version changes. A
 * batch is split into runs, equal items in a run are grouped, and a group becomes either one plain
 * draw or one instanced draw. Each draw readies the mesh and program, applies render state, sends
 * uniforms and textures, then binds the vertex array. The backend remembers what is bound and sent
 * so that unchanged values cost no call, and a shared token both ties GL objects to the live
 * backend and counts deletions, which invalidate those memories. A render target must be set
 * before anything is drawn.
 */
#include "engine/render/GlBackend.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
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

// The counts of the live backend; every GL call of this file goes through TF_GL, which adds one. There is one
// GL backend at a time (one window), so a file-wide pointer is enough.
GlCallCounts* g_counts = nullptr;
// Without a live backend nothing is counted, so the calls Create makes before it sets g_counts do
// not show in the totals.
inline void Tally() {
    if (g_counts) ++g_counts->total;
}
// The comma expression counts first and then yields the function itself, so TF_GL(glClear)(mask)
// becomes (Tally(), glClear)(mask) and return values pass through unchanged.
#define TF_GL(function) (Tally(), function)

// A GL object outlives neither its context nor the backend: once the backend is gone, the context (and every
// object in it) has been destroyed with the window, so the destructors must not call GL.
struct GlOwned : GpuResource {
    // Holding the token weakly is what lets an object outlive the backend: when the backend drops
    // its token, every owner expires at once.
    std::weak_ptr<int> owner;  // the backend's token; its value counts the GL objects deleted
    bool Alive() const { return !owner.expired(); }
    // Raising the token's value tells ForgetBindingsIfDeleted that remembered GL names may be
    // stale. Only the fact that the number changed matters, so one step per object is enough even
    // if several GL names go with it.
    void NoteDeletion() const {
        if (auto token = owner.lock()) ++*token;
    }
};

// The image of one Texture2D. An id of 0 means nothing is uploaded, and GL ignores deletion of
// name 0, so the destructor needs no test for it.
struct GlTexture final : GlOwned {
    GLuint id = 0;
    uint64_t version = 0;
    uint64_t refused = 0;  // the version that was too large to upload, so that it is logged once
    ~GlTexture() override {
        if (!Alive()) return;
        NoteDeletion();
        TF_GL(glDeleteTextures)(1, &id);
    }
};

// CreateVertexArray's sizes and Interleave's layout must both add up to this number; changing one
// without the others shifts every later attribute.
constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4

// Gives the minifying filter. A mipmap filter on a texture without mipmaps makes it incomplete in
// GL, so Trilinear without mipmaps falls through to plain GL_LINEAR, while any other non-point
// mode with mipmaps gets GL_LINEAR_MIPMAP_NEAREST.
GLint FilterOf(FilterMode mode, bool mipmaps) {
    if (mode == FilterMode::Point) return mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    if (mode == FilterMode::Trilinear && mipmaps) return GL_LINEAR_MIPMAP_LINEAR;
    return mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
}

// Works on whatever texture is bound to the active unit, so the caller binds first. It runs only
// after an upload or when a target is created, so a changed wrap or filter mode reaches GL only
// together with a new version.
void SetSampling(const Texture& texture, bool mipmaps) {
    const GLint wrap = texture.Wrap() == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    TF_GL(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    TF_GL(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    TF_GL(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, FilterOf(texture.Filter(), mipmaps));
    // Magnifying never reads mipmaps, and GL accepts only these two values here.
    TF_GL(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture.Filter() == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
}

// Shaders and programs have separate query functions in GL, hence the flag; passing the wrong one
// for the object raises a GL error.
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        TF_GL(glGetProgramiv)(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        TF_GL(glGetShaderiv)(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL's length includes the closing null. Taking at least 1 keeps the buffer non-empty when
    // there is no log, and the loop below trims that null away, giving an empty string.
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    if (program) {
        TF_GL(glGetProgramInfoLog)(object, length, nullptr, log.data());
    } else {
        TF_GL(glGetShaderInfoLog)(object, length, nullptr, log.data());
    }
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

// Returns the shader's name, or 0 after logging the compiler's message and deleting the failed
// object. GL joins the prelude and the body in that order as one source, so the body can use what
// the prelude declares.
GLuint Compile(GLenum stage, const char* prelude, const std::string& body, const std::string& name) {
    GLuint shader = TF_GL(glCreateShader)(stage);
    const char* parts[2] = {prelude, body.c_str()};
    // A null length array tells GL that both strings end at their null character.
    TF_GL(glShaderSource)(shader, 2, parts, nullptr);
    TF_GL(glCompileShader)(shader);
    GLint ok = 0;
    TF_GL(glGetShaderiv)(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        Debug::LogError("shader \"" + name + "\" (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                        ") does not compile: " + InfoLog(shader, false));
        TF_GL(glDeleteShader)(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// The vertex array and buffers of one Mesh. A vao of 0 means nothing has been created yet, and an
// indexCount of 0 makes MeshReady treat the mesh as not drawable.
struct GlMesh final : GlOwned {
    GLuint vao = 0, vbo = 0, ebo = 0;
    uint64_t version = 0;
    GLsizei indexCount = 0;
    GLenum mode = GL_TRIANGLES;
    bool instanceInputs = false;  // inputs 4-10 read the backend's instance buffer
    ~GlMesh() override {
        if (!Alive()) return;
        NoteDeletion();
        TF_GL(glDeleteBuffers)(1, &vbo);
        TF_GL(glDeleteBuffers)(1, &ebo);
        TF_GL(glDeleteVertexArrays)(1, &vao);
    }
};

// A linked shader program with the locations of its uniforms and a copy of the values it was last
// sent. GL keeps uniform values per program, so the copy stays right while other programs are in
// use.
struct GlProgram final : GlOwned {
    GLuint id = 0;
    // The order must match the names table in BuildProgram, since each enumerator indexes both
    // that table and the builtins array.
    enum Builtin { ObjectToWorld, NormalMatrix, MatrixV, MatrixP, MatrixVP, CameraPos, LightDir, LightColor, Ambient,
                   TimeValue, BuiltinCount };
    GLint builtins[BuiltinCount] = {};
    struct Property {
        std::string name;
        GLint location;
        GLenum type;
        int unit;
    };
    // Position in this list decides the uniform's slot and also the place of its value in the
    // batching data, so the list must not be reordered after the build.
    std::vector<Property> properties;
    // The values last sent to each uniform (built-ins, then properties), to skip sets that change nothing.
    std::vector<std::array<float, 16>> sent;
    // Marks which slots of `sent` hold a value that was really sent; until then a slot's zeros
    // must not be taken for the program's state.
    std::vector<char> known;
    // The same shader with the object's matrices per instance; built on first need, null when it cannot be.
    std::unique_ptr<GlProgram> instanced;
    // Remembers the attempt as well as its result, so a shader that cannot be instanced is not
    // compiled again for each batch.
    bool instancedTried = false;
    // Built-ins take slots 0 to 9, so property 0 has slot 10 and property 3 has slot 13.
    int Slot(size_t property) const { return BuiltinCount + static_cast<int>(property); }
    ~GlProgram() override {
        // A program that failed to build keeps id 0 and has nothing to delete. The instanced form
        // is a member and is released by its own destructor afterwards.
        if (Alive() && id) {
            NoteDeletion();
            TF_GL(glDeleteProgram)(id);
        }
    }
};

// The framebuffers of one RenderTexture. With one sample, drawing goes straight into fbo; with
// more, it goes into msFbo, and the colour must be resolved into fbo before it is sampled, read or
// presented.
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
        // Only the bound target clears the slot; freeing another one must leave the current target
        // in place.
        if (current && *current == this) *current = nullptr;
        NoteDeletion();
        TF_GL(glDeleteFramebuffers)(1, &fbo);
        TF_GL(glDeleteFramebuffers)(1, &msFbo);
        TF_GL(glDeleteTextures)(1, &color);
        // Which of these exist depends on the sample count and depth bits; the others are 0, which
        // GL ignores.
        GLuint rbs[3] = {depth, msColor, msDepth};
        TF_GL(glDeleteRenderbuffers)(3, rbs);
    }
};

namespace {

// Returns the slot's object when it has type T and belongs to this backend, else puts a fresh one
// in its place. An object of an earlier backend has an expired owner, which locks to null and so
// differs from the token. The fresh object has no GL names yet, and the caller sees that and fills
// it.
template <class T>
T* Owned(GpuSlot& slot, const std::shared_ptr<int>& token) {
    auto* r = dynamic_cast<T*>(slot.Get());
    if (r && r->owner.lock() == token) return r;
    auto fresh = std::make_unique<T>();
    fresh->owner = token;
    // Taken before the move, because ownership then passes to the slot and the local pointer
    // becomes null.
    r = fresh.get();
    slot.Set(std::move(fresh));
    return r;
}

// Compiles, links and inspects a program, filling p only on success; on failure p.id stays 0 and
// the reason is logged. Success also leaves the new program in use in GL, so callers must record
// it in _program, or the next UseProgram could skip a bind that is needed.
bool BuildProgram(GlProgram& p, const Shader& shader, const char* vertexPrelude) {
    // Both stages are compiled before either result is tested, so errors in both are logged in one
    // go.
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexPrelude, shader.VertexSource(), shader.Name());
    GLuint fs = Compile(GL_FRAGMENT_SHADER, Shader::FragmentPrelude(), shader.FragmentSource(), shader.Name());
    if (!vs || !fs) {
        // One of these may be 0, which GL ignores.
        TF_GL(glDeleteShader)(vs);
        TF_GL(glDeleteShader)(fs);
        return false;
    }
    GLuint program = TF_GL(glCreateProgram)();
    TF_GL(glAttachShader)(program, vs);
    TF_GL(glAttachShader)(program, fs);
    TF_GL(glLinkProgram)(program);
    // Shaders still attached to a program are only marked for deletion here and go when the
    // program is deleted, so nothing has to track them.
    TF_GL(glDeleteShader)(vs);
    TF_GL(glDeleteShader)(fs);
    GLint ok = 0;
    TF_GL(glGetProgramiv)(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        Debug::LogError("shader \"" + shader.Name() + "\" does not link: " + InfoLog(program, true));
        TF_GL(glDeleteProgram)(program);
        return false;
    }
    p.id = program;
    static const char* const names[GlProgram::BuiltinCount] = {
        "tf_ObjectToWorld", "tf_NormalMatrix", "tf_MatrixV",    "tf_MatrixP",  "tf_MatrixVP",
        "tf_CameraPos",     "tf_LightDir",     "tf_LightColor", "tf_Ambient",  "tf_Time"};
    // A name the linked program does not use gives location -1, which SetBuiltins takes as a sign
    // to skip it.
    for (int i = 0; i < GlProgram::BuiltinCount; ++i) p.builtins[i] = TF_GL(glGetUniformLocation)(program, names[i]);

    // glUniform1i below writes to the program in use, so the new program has to be made current
    // first.
    TF_GL(glUseProgram)(program);
    GLint count = 0;
    TF_GL(glGetProgramiv)(program, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        TF_GL(glGetActiveUniform)(program, static_cast<GLuint>(i), sizeof(name), &length, &size, &type, name);
        std::string_view n(name, static_cast<size_t>(length));
        // Names with this prefix are engine inputs sent by SetBuiltins and must not be looked up
        // in a material.
        if (n.substr(0, 3) == "tf_") continue;
        GlProgram::Property prop{std::string(n), TF_GL(glGetUniformLocation)(program, name), type, -1};
        if (type == GL_SAMPLER_2D) {
            // Samplers get units 0, 1, 2 and so on in the order GL lists them. The unit is written
            // into the program once here, so later draws only bind textures to units. Other
            // uniforms keep -1.
            prop.unit = unit++;
            TF_GL(glUniform1i)(prop.location, prop.unit);
        }
        p.properties.push_back(std::move(prop));
    }
    // One entry per slot: a program with 3 properties gets 10 + 3 = 13. The cleared known flags
    // make the first set of each uniform go out whatever its value.
    p.sent.assign(static_cast<size_t>(p.Slot(p.properties.size())), {});
    p.known.assign(p.sent.size(), 0);
    return true;
}

// One interleaved vertex buffer (position, normal, uv, colour) and an index buffer, bound to a new vertex array.
void CreateVertexArray(GlMesh& gm) {
    TF_GL(glGenVertexArrays)(1, &gm.vao);
    TF_GL(glGenBuffers)(1, &gm.vbo);
    TF_GL(glGenBuffers)(1, &gm.ebo);
    TF_GL(glBindVertexArray)(gm.vao);
    TF_GL(glBindBuffer)(GL_ARRAY_BUFFER, gm.vbo);
    TF_GL(glBindBuffer)(GL_ELEMENT_ARRAY_BUFFER, gm.ebo);
    // That is 12 floats of 4 bytes, 48 bytes a vertex. The four inputs then start at floats 0, 3,
    // 6 and 8, or bytes 0, 12, 24 and 32.
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
        TF_GL(glEnableVertexAttribArray)(a);
        // The pointer records the buffer bound to GL_ARRAY_BUFFER at this moment, so the vertex
        // buffer must already be bound; later binds of other buffers do not alter it.
        TF_GL(glVertexAttribPointer)(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<size_t>(sizes[a]);
    }
}

// The mesh's arrays as one array of vertices; a missing array reads as its default (normal towards the camera,
// uv 0, white).
void Interleave(const Mesh& mesh, std::vector<float>& out) {
    // The output is resized but its old contents need no clearing, as every float is overwritten.
    // Vertex 2, for instance, starts at float 24.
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
    // The vertex array is made once and kept; later versions only replace the contents of its
    // buffers, so the attribute setup stays valid.
    if (!gm.vao) CreateVertexArray(gm);
    Interleave(mesh, scratch);
    // The index buffer binding is part of the vertex array, so binding the array selects the right
    // one. The GL_ARRAY_BUFFER binding is not, and is set explicitly below.
    TF_GL(glBindVertexArray)(gm.vao);
    const GLenum usage = mesh.IsDynamic() ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    TF_GL(glBindBuffer)(GL_ARRAY_BUFFER, gm.vbo);
    TF_GL(glBufferData)(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(), usage);
    // The indices are 32-bit, which the GL_UNSIGNED_INT in both draw calls relies on.
    TF_GL(glBufferData)(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
                 mesh.Indices().data(), usage);
    gm.indexCount = static_cast<GLsizei>(mesh.Indices().size());
    gm.mode = mesh.Topology() == MeshTopology::Lines ? GL_LINES : GL_TRIANGLES;
    gm.version = mesh.Version();
}

// Together 25 floats, or 100 bytes, for each object; DrawInstanced writes them in this order and
// sets up the inputs to match.
constexpr int kInstanceFloats = 16 + 9;  // the object's matrix, then its normal matrix
// Inputs 0 to 3 belong to the mesh's own vertices. The matrix takes 4 to 7, a column each, and the
// normal matrix 8 to 10.
constexpr GLuint kInstanceInput = 4;

// The value a property takes, as four floats (a texture as its GL name): the material's, else the shader's
// default, else 0 for scalars and white for vectors and textures.
enum class PropertyKind { Scalar, Vector, Sampler, Other };
// Integers and booleans count as scalars because materials hold them as floats. Types that fall
// under Other, such as matrices, are neither looked up nor sent.
PropertyKind KindOf(GLenum type) {
    switch (type) {
        case GL_FLOAT:
        case GL_INT:
        case GL_BOOL: return PropertyKind::Scalar;
        case GL_FLOAT_VEC2:
        case GL_FLOAT_VEC3:
        case GL_FLOAT_VEC4: return PropertyKind::Vector;
        case GL_SAMPLER_2D: return PropertyKind::Sampler;
        default: return PropertyKind::Other;
    }
}

const Texture& TextureProperty(const std::string& name, const MaterialProperties& own,
                               const MaterialProperties& defaults) {
    // An entry that exists but holds a null texture counts as unset, both in the material and in
    // the defaults, so the search goes on to the next source. The result is a reference, so it is
    // good only while its owner keeps the texture.
    const std::shared_ptr<Texture>* t = own.FindTexture(name);
    if (!t || !*t) t = defaults.FindTexture(name);
    return t && *t ? **t : *Texture2D::White();
}

glm::vec4 NumericProperty(const GlProgram::Property& prop, PropertyKind kind, const MaterialProperties& own,
                          const MaterialProperties& defaults) {
    // Only x carries a scalar; the zeros beside it give Describe four well-defined floats to hash
    // and compare.
    if (kind == PropertyKind::Scalar) {
        const float* f = own.FindFloat(prop.name);
        if (!f) f = defaults.FindFloat(prop.name);
        return {f ? *f : 0.0f, 0.0f, 0.0f, 0.0f};
    }
    const glm::vec4* v = own.FindVector(prop.name);
    if (!v) v = defaults.FindVector(prop.name);
    return v ? *v : glm::vec4(1.0f);
}

// Packs the state into one int for cheap comparison: blend in the low two bits, cull from bit 2,
// depth write as 16 and depth test as 32. Blend 1 with cull 2 and both depth flags gives 1 + 8 +
// 16 + 32 = 57. A blend value of 4 or more would run into the cull bits and make different states
// look equal.
int PackState(const RenderState& s) {
    return static_cast<int>(s.blend) | static_cast<int>(s.cull) << 2 | (s.zWrite ? 16 : 0) | (s.zTest ? 32 : 0);
}

// Opaque, depth-tested and depth-writing: the depth test decides what shows, whatever the order of drawing
// (but for exact ties of depth), so such items of one queue and sorting order may be drawn grouped.
bool OrderFree(const DrawItem& item) {
    const RenderState& s = item.material->State();
    return s.blend == BlendMode::Opaque && s.zWrite && s.zTest && item.queue < RenderQueue::Transparent;
}

// The multiplication makes the result depend on the order of the values, and overflow simply
// wraps. Collisions do no harm, because DrawItems compares the real values before it merges items.
uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001b3ull; }

}  // namespace

// Needs a current GL context. On failure it returns null and writes the reason when `error` is
// given; on success it sets the GL state that later code takes for granted, such as the winding
// and the depth function.
std::unique_ptr<GlBackend> GlBackend::Create(Window& window, std::string* error) {
    (void)window;  // its context is current: Window::Open made it so
    // Lets GLEW load entry points that a core profile context does not announce in the way GLEW
    // expects.
    glewExperimental = GL_TRUE;
    const GLenum status = glewInit();
    if (status != GLEW_OK) {
        if (error) *error = std::string("GLEW cannot load OpenGL: ") + reinterpret_cast<const char*>(glewGetErrorString(status));
        return nullptr;
    }
    // GLEW probes with a call that core profiles reject; clear what it left.
    while (TF_GL(glGetError)() != GL_NO_ERROR) {
    }
    if (!GLEW_VERSION_3_3) {
        if (error) *error = "OpenGL 3.3 is not available";
        return nullptr;
    }
    std::unique_ptr<GlBackend> backend(new GlBackend());
    const GLubyte* renderer = TF_GL(glGetString)(GL_RENDERER);
    const GLubyte* version = TF_GL(glGetString)(GL_VERSION);
    backend->_deviceName = std::string(renderer ? reinterpret_cast<const char*>(renderer) : "?") + ", OpenGL " +
                           (version ? reinterpret_cast<const char*>(version) : "?");
    GLint maxTexture = 0;
    TF_GL(glGetIntegerv)(GL_MAX_TEXTURE_SIZE, &maxTexture);
    backend->_maxTextureSize = static_cast<int>(maxTexture);
    // Counting starts here; the counts live in the backend, so its destructor has to withdraw the
    // pointer.
    g_counts = &backend->_counts;
    // Our world is left-handed (the camera looks along +z) and the view flips z, so outside faces wind clockwise.
    TF_GL(glFrontFace)(GL_CW);
    TF_GL(glEnable)(GL_DEPTH_TEST);
    // A fragment at the same depth as the stored one still passes, so geometry drawn again at
    // equal depth shows over the first.
    TF_GL(glDepthFunc)(GL_LEQUAL);
    // Rows of pixels are tightly packed in memory, both for read-back here and for uploads below.
    TF_GL(glPixelStorei)(GL_PACK_ALIGNMENT, 1);
    TF_GL(glPixelStorei)(GL_UNPACK_ALIGNMENT, 1);
    return backend;
}

GlBackend::~GlBackend() {
    // The test keeps a dying backend from switching off the counts of another one that has taken
    // over the pointer.
    if (g_counts == &_counts) g_counts = nullptr;
    // Every GL object goes with the context; the token tells their holders not to delete them again.
    _token.reset();
}

GlProgram& GlBackend::ProgramOf(const Shader& shader) {
    GlProgram* p = dynamic_cast<GlProgram*>(shader.Gpu().Get());
    if (!p || p->owner.lock() != _token) {
        p = Owned<GlProgram>(shader.Gpu(), _token);
        // BuildProgram leaves its program in use, so the remembered binding is brought in line.
        if (BuildProgram(*p, shader, Shader::VertexPrelude())) _program = p->id;  // logs why when it fails
    }
    // Draw in the error colour rather than nothing, so that the fault is seen.
    if (p->id == 0 && shader.Name() != "Hidden/Error") return ProgramOf(*Shader::Find("Hidden/Error"));
    return *p;
}

// Returns the target's GL objects, creating them when there are none or when the version has moved
// on. Creating binds textures and framebuffers, so it ends by binding the current target again. A
// rebuild destroys the old GlTarget, so references from earlier calls must not be kept across it.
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
    // Gives the target the address of the backend's slot, which its destructor needs in order to
    // clear it.
    t->current = &_currentTarget;
    t->width = rt.Width();
    t->height = rt.Height();
    // Drivers cap multisampling (llvmpipe at 4); asking for more gives an incomplete target.
    GLint maxSamples = 1;
    TF_GL(glGetIntegerv)(GL_MAX_SAMPLES, &maxSamples);
    // Asking for 8 where the device allows 4 gives 4, and the result is at least 1, which means no
    // multisampling.
    t->samples = std::min(rt.AntiAliasing(), std::max(1, static_cast<int>(maxSamples)));
    t->version = rt.Version();
    const GLenum depthFormat = rt.DepthBits() >= 32 ? GL_DEPTH_COMPONENT32F
                               : rt.DepthBits() >= 24 ? GL_DEPTH_COMPONENT24
                                                      : GL_DEPTH_COMPONENT16;
    TF_GL(glGenTextures)(1, &t->color);
    TF_GL(glBindTexture)(GL_TEXTURE_2D, t->color);
    // This bind bypasses BindTexture, so the remembered binding of the active unit must be
    // corrected by hand.
    NoteTextureBound(t->color);
    TF_GL(glTexImage2D)(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    SetSampling(rt, false);
    TF_GL(glGenFramebuffers)(1, &t->fbo);
    TF_GL(glBindFramebuffer)(GL_FRAMEBUFFER, t->fbo);
    TF_GL(glFramebufferTexture2D)(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->color, 0);
    // With multisampling, depth belongs to msFbo alone; Resolve copies only colour, so the
    // resolved image needs no depth buffer.
    if (rt.DepthBits() > 0 && t->samples == 1) {
        TF_GL(glGenRenderbuffers)(1, &t->depth);
        TF_GL(glBindRenderbuffer)(GL_RENDERBUFFER, t->depth);
        TF_GL(glRenderbufferStorage)(GL_RENDERBUFFER, depthFormat, t->width, t->height);
        TF_GL(glFramebufferRenderbuffer)(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depth);
    }
    if (TF_GL(glCheckFramebufferStatus)(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::LogError("render target " + std::to_string(t->width) + "x" + std::to_string(t->height) +
                        " is incomplete");
    if (t->samples > 1) {
        TF_GL(glGenFramebuffers)(1, &t->msFbo);
        TF_GL(glBindFramebuffer)(GL_FRAMEBUFFER, t->msFbo);
        TF_GL(glGenRenderbuffers)(1, &t->msColor);
        TF_GL(glBindRenderbuffer)(GL_RENDERBUFFER, t->msColor);
        // Colour and depth must use the same sample count, or the framebuffer is incomplete.
        TF_GL(glRenderbufferStorageMultisample)(GL_RENDERBUFFER, t->samples, GL_RGBA8, t->width, t->height);
        TF_GL(glFramebufferRenderbuffer)(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t->msColor);
        if (rt.DepthBits() > 0) {
            TF_GL(glGenRenderbuffers)(1, &t->msDepth);
            TF_GL(glBindRenderbuffer)(GL_RENDERBUFFER, t->msDepth);
            TF_GL(glRenderbufferStorageMultisample)(GL_RENDERBUFFER, t->samples, depthFormat, t->width, t->height);
            TF_GL(glFramebufferRenderbuffer)(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->msDepth);
        }
        if (TF_GL(glCheckFramebufferStatus)(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Debug::LogError("multisampled render target is incomplete");
    }
    BindCurrent();
    return *t;
}

// Returns the GL name to sample, doing whatever is still needed first: building or resolving a
// render target, or uploading a changed image. That work may bind textures, which is why
// SetProperties collects all names before it binds any. A texture that is neither kind gives 0.
unsigned GlBackend::TextureOf(const Texture& texture) {
    if (auto* rt = dynamic_cast<const RenderTexture*>(&texture)) {
        GlTarget& t = TargetOf(const_cast<RenderTexture&>(*rt));
        // Multisampled drawing is resolved only when somebody asks for the image, so several draws
        // in a row share one resolve.
        if (t.needsResolve) Resolve(t);
        return t.color;
    }
    const auto* t2d = dynamic_cast<const Texture2D*>(&texture);
    if (!t2d) return 0;
    GlTexture* t = Owned<GlTexture>(texture.Gpu(), _token);
    if (t->id && t->version == texture.Version()) return t->id;
    // This version was already found too large, so the white texture is used again without another
    // log line; a new version gets a fresh try.
    if (t->refused == texture.Version()) return TextureOf(*Texture2D::White());
    // GL refuses a larger image and keeps the old one, which no longer matches what the texture's users expect.
    if (t2d->Width() > _maxTextureSize || t2d->Height() > _maxTextureSize) {
        Debug::LogError("texture \"" + texture.Name() + "\" (" + std::to_string(t2d->Width()) + "x" +
                        std::to_string(t2d->Height()) + ") is larger than this device's limit of " +
                        std::to_string(_maxTextureSize) + " pixels; drawn plain white");
        if (t->id) {
            // Does by hand what NoteDeletion does in a destructor: the deleted name may still be
            // remembered for some unit.
            ++*_token;
            TF_GL(glDeleteTextures)(1, &t->id);
        }
        t->id = 0;
        t->refused = texture.Version();
        return TextureOf(*Texture2D::White());
    }
    t->version = texture.Version();
    if (!t->id) TF_GL(glGenTextures)(1, &t->id);
    TF_GL(glBindTexture)(GL_TEXTURE_2D, t->id);
    NoteTextureBound(t->id);
    ++_counts.uploads;
    TF_GL(glTexImage2D)(GL_TEXTURE_2D, 0, GL_RGBA8, t2d->Width(), t2d->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t2d->Pixels32().data());
    // Mipmaps are built from the base image, so this has to follow the upload, and it is repeated
    // for each new version.
    if (t2d->HasMipmaps()) TF_GL(glGenerateMipmap)(GL_TEXTURE_2D);
    SetSampling(*t2d, t2d->HasMipmaps());
    return t->id;
}

// Averages the samples into the plain texture by blitting between the two framebuffers. Source and
// destination have the same size, as GL requires for a multisampled blit. The blit changes both
// bindings, so the current target is bound again afterwards.
void GlBackend::Resolve(GlTarget& t) {
    if (t.samples > 1) {
        TF_GL(glBindFramebuffer)(GL_READ_FRAMEBUFFER, t.msFbo);
        TF_GL(glBindFramebuffer)(GL_DRAW_FRAMEBUFFER, t.fbo);
        TF_GL(glBlitFramebuffer)(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        BindCurrent();
    }
    t.needsResolve = false;
}

void GlBackend::BindCurrent() {
    // Framebuffer 0 is the window's own. DrawFbo picks the multisampled framebuffer where there is
    // one, so drawing lands in it and not in the resolved image.
    TF_GL(glBindFramebuffer)(GL_FRAMEBUFFER, _currentTarget ? _currentTarget->DrawFbo() : 0);
}

// Also resets the viewport to the whole target, so a camera that draws to a part must call
// SetViewport after this, not before.
void GlBackend::SetRenderTarget(RenderTexture& target) {
    _current = &target;
    _currentTarget = &TargetOf(target);
    BindCurrent();
    SetViewport({0, 0, _currentTarget->width, _currentTarget->height});
}

void GlBackend::SetViewport(const glm::ivec4& rect) {
    // Kept because Clear needs the rectangle to limit itself to the same area.
    _viewport = rect;
    TF_GL(glViewport)(rect.x, rect.y, rect.z, rect.w);
}

void GlBackend::Clear(bool color, bool depth, const glm::vec4& clearColor) {
    GLbitfield mask = 0;
    if (color) {
        TF_GL(glClearColor)(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        // Clearing depth needs depth writes on.
        TF_GL(glDepthMask)(GL_TRUE);
        // Keeps ApplyState's memory true; otherwise a next item without depth writes could find
        // the old value matching and leave them on.
        _zWrite = 1;
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (!mask) return;
    // glClear ignores the viewport: a camera drawing to part of the target clears only its part.
    const bool partial = _currentTarget && (_viewport.x > 0 || _viewport.y > 0 || _viewport.z < _currentTarget->width ||
                                            _viewport.w < _currentTarget->height);
    if (partial) {
        // The scissor does what the viewport cannot. On an 800x600 target with viewport (400, 0,
        // 400, 600), x > 0 makes the clear partial and only the right half is wiped. It is
        // switched off right after, since it would also cut later draws and blits.
        TF_GL(glEnable)(GL_SCISSOR_TEST);
        TF_GL(glScissor)(_viewport.x, _viewport.y, _viewport.z, _viewport.w);
    }
    TF_GL(glClear)(mask);
    if (partial) TF_GL(glDisable)(GL_SCISSOR_TEST);
    if (_currentTarget && _currentTarget->samples > 1) _currentTarget->needsResolve = true;
}

// The pass values are only stored here; SetBuiltins sends them with each draw, and Uniform drops
// those a program already has. The product is computed once per pass: view applies first, then
// projection.
void GlBackend::SetPass(const PassUniforms& pass) {
    _pass = pass;
    _viewProjection = pass.projection * pass.view;
}

// Compares each part of the state with what was last set and calls GL only for differences. Code
// that changes blending, culling or depth state elsewhere must update these members as well, as
// Clear does for depth writes.
void GlBackend::ApplyState(const RenderState& s) {
    const int blend = static_cast<int>(s.blend);
    if (blend != _blend) {
        _blend = blend;
        switch (s.blend) {
            case BlendMode::Opaque: TF_GL(glDisable)(GL_BLEND); break;
            case BlendMode::Alpha:
                TF_GL(glEnable)(GL_BLEND);
                // Colour blends by alpha; alpha accumulates coverage, so read-back keeps an opaque picture opaque.
                TF_GL(glBlendFuncSeparate)(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Additive:
                TF_GL(glEnable)(GL_BLEND);
                // Adds the source scaled by its alpha and leaves the target's alpha alone: colour
                // 0.8 at alpha 0.5 over 0.4 gives 0.4 + 0.4 = 0.8.
                TF_GL(glBlendFuncSeparate)(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                break;
            case BlendMode::Premultiplied:
                TF_GL(glEnable)(GL_BLEND);
                // The source colour already contains its alpha, so it is added unscaled: 0.5 at
                // alpha 0.5 over 1.0 gives 0.5 + 0.5 = 1.0.
                TF_GL(glBlendFuncSeparate)(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
        }
    }
    const int cull = static_cast<int>(s.cull);
    if (cull != _cull) {
        _cull = cull;
        if (s.cull == CullMode::Off) {
            TF_GL(glDisable)(GL_CULL_FACE);
        } else {
            TF_GL(glEnable)(GL_CULL_FACE);
            TF_GL(glCullFace)(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
    }
    if (int z = s.zWrite ? 1 : 0; z != _zWrite) {
        _zWrite = z;
        TF_GL(glDepthMask)(z ? GL_TRUE : GL_FALSE);
    }
    if (int z = s.zTest ? 1 : 0; z != _zTest) {
        _zTest = z;
        if (z) {
            TF_GL(glEnable)(GL_DEPTH_TEST);
        } else {
            TF_GL(glDisable)(GL_DEPTH_TEST);
        }
    }
}

// Drops all remembered bindings once any GL object has been deleted. GL unbinds deleted objects
// and may hand their names out again, so a remembered name could match a new object that was never
// bound, and the bind would be skipped. The value ~0u stands for unknown, and so does unit -1.
void GlBackend::ForgetBindingsIfDeleted() {
    if (*_token == _seenDeletions) return;
    _seenDeletions = *_token;
    _program = ~0u;
    _vertexArray = ~0u;
    _activeUnit = -1;
    std::fill(std::begin(_unitTextures), std::end(_unitTextures), ~0u);
}

// Called after each direct glBindTexture. When the active unit is unknown, the bind may have
// replaced the texture of any unit, so all of them are forgotten.
void GlBackend::NoteTextureBound(unsigned id) {
    if (_activeUnit >= 0) {
        _unitTextures[_activeUnit] = id;
    } else {
        std::fill(std::begin(_unitTextures), std::end(_unitTextures), ~0u);
    }
}

// Must come before uniforms are sent, because glUniform calls act on the program in use.
void GlBackend::UseProgram(GlProgram& program) {
    ForgetBindingsIfDeleted();
    if (program.id == _program) return;
    _program = program.id;
    ++_counts.programs;
    TF_GL(glUseProgram)(program.id);
}

void GlBackend::BindVertexArray(unsigned vao) {
    ForgetBindingsIfDeleted();
    if (vao == _vertexArray) return;
    _vertexArray = vao;
    TF_GL(glBindVertexArray)(vao);
}

void GlBackend::BindTexture(int unit, unsigned id) {
    // Looking a texture up may have rebuilt a render target, deleting its old image.
    ForgetBindingsIfDeleted();
    // Units beyond the remembered range still work but are bound each time.
    const bool cached = unit >= 0 && unit < static_cast<int>(std::size(_unitTextures));
    if (cached && _activeUnit == unit && _unitTextures[unit] == id) return;
    if (_activeUnit != unit) {
        _activeUnit = unit;
        ++_counts.textures;
        TF_GL(glActiveTexture)(GL_TEXTURE0 + static_cast<GLenum>(unit));
    }
    // The right unit is active now, and it may already hold the texture from an earlier draw.
    if (cached && _unitTextures[unit] == id) return;
    if (cached) _unitTextures[unit] = id;
    ++_counts.textures;
    TF_GL(glBindTexture)(GL_TEXTURE_2D, id);
}

// True when the uniform must be sent: its value differs from the one the program holds.
bool GlBackend::Uniform(GlProgram& program, int slot, const float* values, int floats) {
    const size_t i = static_cast<size_t>(slot);
    if (i >= program.known.size()) {  // a program that did not build keeps no values
        ++_counts.uniforms;
        return true;
    }
    const size_t bytes = static_cast<size_t>(floats) * sizeof(float);
    // The bytes are compared, not the numbers, so 0.0 and -0.0 count as different and cost just
    // one extra call. After a true result the caller has to send the value, since it is recorded
    // here as already sent.
    if (program.known[i] && std::memcmp(program.sent[i].data(), values, bytes) == 0) return false;
    std::memcpy(program.sent[i].data(), values, bytes);
    program.known[i] = 1;
    ++_counts.uniforms;
    return true;
}

// The pass and object matrices and the light, for the built-ins the program uses (no object for instanced
// programs, which read theirs per instance).
void GlBackend::SetBuiltins(GlProgram& program, const glm::mat4* model) {
    const GLint* b = program.builtins;
    // The location test comes first, so a built-in that the program does not use is neither
    // compared nor counted.
    auto matrix4 = [&](int slot, const glm::mat4& m) {
        if (b[slot] >= 0 && Uniform(program, slot, &m[0][0], 16))
            TF_GL(glUniformMatrix4fv)(b[slot], 1, GL_FALSE, &m[0][0]);
    };
    auto vector3 = [&](int slot, const glm::vec3& v) {
        if (b[slot] >= 0 && Uniform(program, slot, &v[0], 3)) TF_GL(glUniform3fv)(b[slot], 1, &v[0]);
    };
    if (model) {
        matrix4(GlProgram::ObjectToWorld, *model);
        if (b[GlProgram::NormalMatrix] >= 0) {
            // The inverse transpose keeps normals perpendicular to their surface under uneven
            // scaling: a scale of 2 along x turns a normal's x into half. A singular model matrix
            // has no usable inverse. The cost of the inverse is paid only when the program reads
            // it.
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(*model)));
            if (Uniform(program, GlProgram::NormalMatrix, &normalMatrix[0][0], 9))
                TF_GL(glUniformMatrix3fv)(b[GlProgram::NormalMatrix], 1, GL_FALSE, &normalMatrix[0][0]);
        }
    }
    matrix4(GlProgram::MatrixV, _pass.view);
    matrix4(GlProgram::MatrixP, _pass.projection);
    matrix4(GlProgram::MatrixVP, _viewProjection);
    vector3(GlProgram::CameraPos, _pass.cameraPosition);
    vector3(GlProgram::LightDir, _pass.lightDirection);
    vector3(GlProgram::LightColor, _pass.lightColor);
    vector3(GlProgram::Ambient, _pass.ambient);
    if (b[GlProgram::TimeValue] >= 0 && Uniform(program, GlProgram::TimeValue, &_pass.time, 1))
        TF_GL(glUniform1f)(b[GlProgram::TimeValue], _pass.time);
}

// Each property the program declares, from the material, else from the shader's defaults.
void GlBackend::SetProperties(GlProgram& program, const Shader& shader, const Material& material) {
    const MaterialProperties& own = material.Properties();
    const MaterialProperties& defaults = shader.Defaults();
    // Every texture is looked up (and uploaded, which binds it to the active unit) before any is bound, so that
    // an upload cannot take the unit of a texture bound before it.
    unsigned textures[kUnits] = {};
    // Samplers with a unit of kUnits or more are left out, here and in the loop below, which keeps
    // the array index in range.
    for (const GlProgram::Property& prop : program.properties)
        if (KindOf(prop.type) == PropertyKind::Sampler && prop.unit >= 0 &&
            prop.unit < kUnits)
            textures[prop.unit] = TextureOf(TextureProperty(prop.name, own, defaults));
    for (size_t i = 0; i < program.properties.size(); ++i) {
        const GlProgram::Property& prop = program.properties[i];
        const PropertyKind kind = KindOf(prop.type);
        if (kind == PropertyKind::Sampler) {
            if (prop.unit >= 0 && prop.unit < kUnits)
                BindTexture(prop.unit, textures[prop.unit]);
            continue;
        }
        if (kind == PropertyKind::Other) continue;
        const glm::vec4 value = NumericProperty(prop, kind, own, defaults);
        // A scalar compares one float and a vector all four, so a two-component uniform is sent
        // again even if only z or w changed; that costs a call but changes nothing.
        if (!Uniform(program, program.Slot(i), &value[0], kind == PropertyKind::Scalar ? 1 : 4)) continue;
        switch (prop.type) {
            case GL_FLOAT: TF_GL(glUniform1f)(prop.location, value.x); break;
            case GL_INT:
            // The cast cuts towards zero, so a material value of 2.7 arrives as 2.
            case GL_BOOL: TF_GL(glUniform1i)(prop.location, static_cast<GLint>(value.x)); break;
            case GL_FLOAT_VEC4: TF_GL(glUniform4fv)(prop.location, 1, &value[0]); break;
            case GL_FLOAT_VEC3: TF_GL(glUniform3fv)(prop.location, 1, &value[0]); break;
            // Only two-component vectors can get here, as samplers and other types have been
            // skipped above.
            default: TF_GL(glUniform2fv)(prop.location, 1, &value[0]); break;
        }
    }
}

// Returns the mesh's GL objects with the current version uploaded, or null when there is nothing
// to draw: no vertices, no indices or inconsistent arrays. Callers have to test for null.
GlMesh* GlBackend::MeshReady(const Mesh& mesh) {
    if (mesh.VertexCount() == 0 || mesh.Indices().empty()) return nullptr;
    GlMesh* gm = Owned<GlMesh>(mesh.Gpu(), _token);
    if (!gm->vao || gm->version != mesh.Version()) {
        ForgetBindingsIfDeleted();  // a fresh GlMesh may have replaced one of another context
        UploadMesh(*gm, mesh, _interleaved);
        // The upload binds the vertex array directly, so the remembered binding follows it.
        _vertexArray = gm->vao;
        ++_counts.uploads;
    }
    return gm->indexCount == 0 ? nullptr : gm;
}

// Draws one item into the current target and does nothing without a target or a drawable mesh. The
// mesh is readied first because an upload changes the bound vertex array, and the program is in
// use before its uniforms are set. The material must have a shader.
void GlBackend::Draw(const Mesh& mesh, const Material& material, const glm::mat4& model) {
    if (!_currentTarget) return;
    ForgetBindingsIfDeleted();
    GlMesh* gm = MeshReady(mesh);
    if (!gm) return;
    const Shader& shader = *material.GetShader();
    GlProgram& program = ProgramOf(shader);
    UseProgram(program);
    ApplyState(material.State());
    SetBuiltins(program, &model);
    SetProperties(program, shader, material);
    BindVertexArray(gm->vao);
    ++_counts.draws;
    TF_GL(glDrawElements)(gm->mode, gm->indexCount, GL_UNSIGNED_INT, nullptr);
    // The resolved image is now out of date; TextureOf, ReadPixels and Present bring it up to date
    // when they need it.
    if (_currentTarget->samples > 1) _currentTarget->needsResolve = true;
}

// Returns the instanced form of a program or null, in which case the caller draws item by item.
// The plain program owns the result, so both go together.
GlProgram* GlBackend::InstancedProgramOf(GlProgram& plain, const Shader& shader) {
    if (plain.instancedTried) return plain.instanced.get();
    // Set before any of the failing returns, so that each of them is remembered.
    plain.instancedTried = true;
    // The object's matrices are vertex inputs, which a fragment stage cannot read.
    const std::string& fragment = shader.FragmentSource();
    // This is a plain text search, so even a mention in a comment of the fragment source rules
    // instancing out.
    if (plain.id == 0 || fragment.find("tf_ObjectToWorld") != std::string::npos ||
        fragment.find("tf_NormalMatrix") != std::string::npos)
        return nullptr;
    auto instanced = std::make_unique<GlProgram>();
    instanced->owner = _token;
    if (!BuildProgram(*instanced, shader, Shader::InstancedVertexPrelude())) {
        Debug::LogWarning("shader \"" + shader.Name() + "\" has no instanced form; its objects are drawn one by one");
        return nullptr;
    }
    // As in ProgramOf, a successful build has left this program in use.
    _program = instanced->id;
    plain.instanced = std::move(instanced);
    return plain.instanced.get();
}

// Reduces an item to what decides whether it can share a draw call: mesh, program, packed state
// and property values. False means that its mesh cannot be drawn. Looking up the textures already
// uploads or resolves them.
bool GlBackend::Describe(const DrawItem& item, Batchable& out) {
    out = {};
    out.mesh = MeshReady(*item.mesh);
    if (!out.mesh) return false;
    const Shader& shader = *item.material->GetShader();
    out.program = &ProgramOf(shader);
    out.state = PackState(item.material->State());
    const MaterialProperties& own = item.material->Properties();
    const MaterialProperties& defaults = shader.Defaults();
    // An index and not a pointer, because _itemValues grows while a run is described and may move
    // in memory.
    out.values = _itemValues.size();
    uint64_t h = Mix(Mix(Mix(0xcbf29ce484222325ull, reinterpret_cast<uintptr_t>(out.mesh)),
                         reinterpret_cast<uintptr_t>(out.program)),
                     static_cast<uint64_t>(out.state));
    for (const GlProgram::Property& prop : out.program->properties) {
        const PropertyKind kind = KindOf(prop.type);
        glm::vec4 value(0.0f);
        if (kind == PropertyKind::Sampler) {
            const GLuint id = TextureOf(TextureProperty(prop.name, own, defaults));
            // The GL name is stored bit for bit in a float. It is never used as a number, only
            // hashed and compared as bytes.
            std::memcpy(&value.x, &id, sizeof(id));
        } else if (kind != PropertyKind::Other) {
            value = NumericProperty(prop, kind, own, defaults);
        }
        // Each property adds exactly four floats, unsupported types as zeros, so that items with
        // the same program have value blocks of equal length.
        for (int c = 0; c < 4; ++c) {
            uint32_t bits = 0;
            std::memcpy(&bits, &value[c], sizeof(bits));
            h = Mix(h, bits);
            _itemValues.push_back(value[c]);
        }
    }
    out.hash = h;
    return true;
}

// Draws a group with one call. The caller guarantees at least one item and that all share mesh,
// program, state and property values, so the first item's material can speak for the group; only
// the model matrices differ. Without a drawable mesh or an instanced program the items go through
// Draw one at a time.
void GlBackend::DrawInstanced(const DrawItem* const* items, size_t count) {
    const Material& material = *items[0]->material;
    const Shader& shader = *material.GetShader();
    GlMesh* gm = MeshReady(*items[0]->mesh);
    GlProgram& plain = ProgramOf(shader);
    GlProgram* program = gm ? InstancedProgramOf(plain, shader) : nullptr;
    if (!program) {
        for (size_t i = 0; i < count; ++i) Draw(*items[i]->mesh, *items[i]->material, items[i]->model);
        return;
    }
    // Object i starts at float i * 25, so object 2 starts at 50, with its normal matrix at 66.
    _instanceData.resize(count * kInstanceFloats);
    for (size_t i = 0; i < count; ++i) {
        const glm::mat4& model = items[i]->model;
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        float* d = &_instanceData[i * kInstanceFloats];
        std::memcpy(d, &model[0][0], 16 * sizeof(float));
        std::memcpy(d + 16, &normalMatrix[0][0], 9 * sizeof(float));
    }
    // Made once and kept, because the vertex arrays set up below remember this buffer by name.
    if (!_instanceBuffer) TF_GL(glGenBuffers)(1, &_instanceBuffer);
    // The attribute setup below is stored in the bound vertex array, so the mesh's array must be
    // bound before it.
    BindVertexArray(gm->vao);
    TF_GL(glBindBuffer)(GL_ARRAY_BUFFER, _instanceBuffer);
    ++_counts.uploads;
    // Replaces the whole contents for each group. The buffer's name stays the same, so attribute
    // pointers set earlier remain valid.
    TF_GL(glBufferData)(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceData.size() * sizeof(float)),
                        _instanceData.data(), GL_STREAM_DRAW);
    if (!gm->instanceInputs) {
        gm->instanceInputs = true;
        const GLsizei stride = kInstanceFloats * sizeof(float);
        for (GLuint c = 0; c < 7; ++c) {
            const GLuint input = kInstanceInput + c;
            // The matrix columns start at floats 0, 4, 8 and 12, and the normal matrix columns at
            // 16, 19 and 22.
            const size_t offset = c < 4 ? c * 4 : 16 + (c - 4) * 3;
            TF_GL(glEnableVertexAttribArray)(input);
            TF_GL(glVertexAttribPointer)(input, c < 4 ? 4 : 3, GL_FLOAT, GL_FALSE, stride,
                                         reinterpret_cast<const void*>(offset * sizeof(float)));
            // A divisor of 1 moves the input on once per object and not once per vertex.
            TF_GL(glVertexAttribDivisor)(input, 1);
        }
    }
    UseProgram(*program);
    ApplyState(material.State());
    // No model matrix is passed, since this program takes it from the instance inputs.
    SetBuiltins(*program, nullptr);
    SetProperties(*program, shader, material);
    ++_counts.draws;
    _counts.instances += static_cast<long>(count);
    TF_GL(glDrawElementsInstanced)(gm->mode, gm->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    if (_currentTarget->samples > 1) _currentTarget->needsResolve = true;
}

// Cuts the items into runs and merges equal ones within each run. Blended items keep their order:
// A B A takes three draws, while A A B takes an instanced draw of two and then B. Opaque A B A
// with instancing enabled on the material becomes A A, then B. With instancing off or no target,
// the base class handles the list.
void GlBackend::DrawItems(const DrawItem* items, size_t count) {
    if (!_instancing || !_currentTarget) {
        RenderBackend::DrawItems(items, count);
        return;
    }
    ForgetBindingsIfDeleted();
    size_t i = 0;
    while (i < count) {
        // The run: opaque items of one queue and sorting order, among which some may be gathered out of order;
        // else the items up to the next opaque one.
        const bool free = OrderFree(items[i]);
        size_t end = i + 1;
        while (end < count && OrderFree(items[end]) == free &&
               (!free || (items[end].queue == items[i].queue && items[end].sortingOrder == items[i].sortingOrder)))
            ++end;
        // The recorded value indices are valid only for the current run, so the values and the
        // batch entries are rebuilt together.
        _itemValues.clear();
        _batchable.resize(end - i);
        for (size_t k = i; k < end; ++k)
            if (!Describe(items[k], _batchable[k - i])) _batchable[k - i].done = true;
        auto same = [&](const Batchable& a, const Batchable& b) {
            // The hash rejects most unequal items cheaply, and the full comparison guards against
            // collisions. Equal programs also mean equal property counts, which makes the length n
            // right for both blocks.
            if (a.hash != b.hash || a.mesh != b.mesh || a.program != b.program || a.state != b.state) return false;
            const size_t n = a.program->properties.size() * 4;
            return std::memcmp(&_itemValues[a.values], &_itemValues[b.values], n * sizeof(float)) == 0;
        };
        for (size_t k = 0; k < _batchable.size(); ++k) {
            Batchable& first = _batchable[k];
            if (first.done) continue;
            first.done = true;
            _group.clear();
            _group.push_back(&items[i + k]);
            // Equal items that follow each other merge; opaque ones whose material allows any order gather
            // their equals from the whole run.
            const bool gather = free && items[i + k].material->InstancingEnabled();
            for (size_t m = k + 1; m < _batchable.size(); ++m) {
                Batchable& other = _batchable[m];
                // Items without a drawable mesh and items already grouped are passed over, so they
                // do not end a sequence of equal neighbours.
                if (other.done) continue;
                if (!same(first, other)) {
                    if (gather) continue;
                    // Going past a different item would change the drawing order, so the group
                    // ends here.
                    break;
                }
                other.done = true;
                _group.push_back(&items[i + m]);
            }
            if (_group.size() == 1) {
                Draw(*_group[0]->mesh, *_group[0]->material, _group[0]->model);
            } else {
                DrawInstanced(_group.data(), _group.size());
            }
        }
        i = end;
    }
}

// Reads a rectangle given as x, y, width and height. Rectangles that are empty or reach outside
// the source return false and leave `out` untouched; touching the edge is allowed, so on a width
// of 100, x 60 with width 40 passes and 41 does not. GL counts rows from the bottom, so the bottom
// row comes first.
bool GlBackend::ReadPixels(RenderTexture& source, const glm::ivec4& rect, std::vector<glm::u8vec4>& out) {
    if (rect.x < 0 || rect.y < 0 || rect.z <= 0 || rect.w <= 0 || rect.x + rect.z > source.Width() ||
        rect.y + rect.w > source.Height())
        return false;
    GlTarget& t = TargetOf(source);
    if (t.needsResolve) Resolve(t);
    out.resize(static_cast<size_t>(rect.z) * static_cast<size_t>(rect.w));
    // Reads from the resolved framebuffer, because glReadPixels cannot read a multisampled one.
    TF_GL(glBindFramebuffer)(GL_READ_FRAMEBUFFER, t.fbo);
    TF_GL(glReadPixels)(rect.x, rect.y, rect.z, rect.w, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    BindCurrent();
    return true;
}

// Copies the finished image to the window, stretched if the sizes differ, and swaps. Linear
// filtering is used only when stretching, so equal sizes copy pixel for pixel.
void GlBackend::Present(RenderTexture& screen, Window& window) {
    GlTarget& t = TargetOf(screen);
    if (t.needsResolve) Resolve(t);
    const glm::ivec2 size = window.DrawableSize();
    TF_GL(glBindFramebuffer)(GL_READ_FRAMEBUFFER, t.fbo);
    TF_GL(glBindFramebuffer)(GL_DRAW_FRAMEBUFFER, 0);
    const bool same = size.x == t.width && size.y == t.height;
    TF_GL(glBlitFramebuffer)(0, 0, t.width, t.height, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    // Puts the current target back, so that drawing after the swap does not land in the window's
    // framebuffer.
    BindCurrent();
    window.Swap();
    if (const GLenum e = TF_GL(glGetError)(); e != GL_NO_ERROR && !_reportedError) {
        _reportedError = true;  // once: a broken driver would otherwise flood the log every frame
        Debug::LogWarning("OpenGL reported error " + std::to_string(e) + " during the frame");
    }
}

}  // namespace engine
