/*
 * Supplies the engine's GLSL sources and finds shaders by name. The preludes declare the inputs
 * and uniforms that the shader bodies use without declaring, so a body cannot compile without one.
 * Find looks in one shared registry, adds a built-in to it on first request, and otherwise logs
 * and returns null. Shaders read from files come back unregistered, so Register must be called
 * before Find can see them. No GLSL is compiled here: a Shader only holds text, render state and
 * defaults.
 */
#include "engine/render/Shader.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/io/FileIO.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// These macros are string literals that the compiler joins, so the preludes share one spelling of
// each declaration.
#define TF_OBJECT_UNIFORMS "uniform mat4 tf_ObjectToWorld;\nuniform mat3 tf_NormalMatrix;\n"
#define TF_PASS_UNIFORMS                                                                                \
    "uniform mat4 tf_MatrixV;\nuniform mat4 tf_MatrixP;\nuniform mat4 tf_MatrixVP;\nuniform vec3 tf_CameraPos;\n" \
    "uniform vec3 tf_LightDir;\nuniform vec3 tf_LightColor;\nuniform vec3 tf_Ambient;\nuniform float tf_Time;\n"
#define TF_VERTEX_INPUTS                                                                                \
    "#version 330 core\n"                                                                               \
    "layout(location = 0) in vec3 tf_Position;\nlayout(location = 1) in vec3 tf_Normal;\n"               \
    "layout(location = 2) in vec2 tf_UV;\nlayout(location = 3) in vec4 tf_Color;\n"

// GLSL wants #version before any other code, so it opens the prelude. The closing #line makes
// compiler messages count lines from the start of the shader's own source.
const char* const kVertexPrelude = TF_VERTEX_INPUTS TF_OBJECT_UNIFORMS TF_PASS_UNIFORMS "#line 1\n";

// The same names, with the object's matrices read per instance: one draw places many copies of a mesh.
const char* const kInstancedVertexPrelude =
    TF_VERTEX_INPUTS
    "layout(location = 4) in mat4 tf_InstanceObjectToWorld;\nlayout(location = 8) in mat3 tf_InstanceNormalMatrix;\n"
    "#define tf_ObjectToWorld tf_InstanceObjectToWorld\n#define tf_NormalMatrix tf_InstanceNormalMatrix\n"
    TF_PASS_UNIFORMS "#line 1\n";

// Declares the object uniforms too, so a fragment shader reads them as plain uniforms even when
// the vertex stage takes its matrices per instance.
const char* const kFragmentPrelude =
    "#version 330 core\nout vec4 tf_FragColor;\n" TF_OBJECT_UNIFORMS TF_PASS_UNIFORMS "#line 1\n";

#undef TF_VERTEX_INPUTS
#undef TF_PASS_UNIFORMS
#undef TF_OBJECT_UNIFORMS

// World position and normal are passed on because the lighting is worked out per pixel in world
// space.
const char* const kLitVertex = R"(
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    vec4 world = tf_ObjectToWorld * vec4(tf_Position, 1.0);
    v_WorldPos = world.xyz;
    v_Normal = tf_NormalMatrix * tf_Normal;
    v_UV = tf_UV;
    v_Color = tf_Color;
    gl_Position = tf_MatrixVP * world;
}
)";

// Back faces get their normal turned round, so both sides of an unculled surface are lit. Gloss
// sets both the sharpness and the strength of the highlight: at 0.5 the exponent is 52 and the
// result is halved, at 0 there is no highlight. The rim term grows towards the silhouette, where
// the normal is at right angles to the view.
const char* const kLitFragment = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Glossiness;
uniform float _Rim;
uniform vec4 _EmissionColor;
void main() {
    vec3 n = normalize(v_Normal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = normalize(-tf_LightDir);
    vec3 v = normalize(tf_CameraPos - v_WorldPos);
    vec3 h = normalize(l + v);
    vec4 albedo = _Color * texture(_MainTex, v_UV) * v_Color;
    float diffuse = max(dot(n, l), 0.0);
    float gloss = clamp(_Glossiness, 0.0, 1.0);
    float spec = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), mix(8.0, 96.0, gloss)) * gloss : 0.0;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * _Rim;
    vec3 color = albedo.rgb * (tf_Ambient + tf_LightColor * diffuse + rim) + tf_LightColor * spec + _EmissionColor.rgb;
    tf_FragColor = vec4(color, albedo.a);
}
)";

const char* const kUnlitVertex = R"(
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_UV = tf_UV;
    v_Color = tf_Color;
    gl_Position = tf_MatrixVP * (tf_ObjectToWorld * vec4(tf_Position, 1.0));
}
)";

const char* const kUnlitFragment = R"(
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() {
    tf_FragColor = _Color * texture(_MainTex, v_UV) * v_Color;
}
)";

// Full-screen passes draw a quad whose positions are already in clip space.
const char* const kBlitVertex = R"(
out vec2 v_UV;
void main() {
    v_UV = tf_UV;
    gl_Position = vec4(tf_Position.xy, 0.0, 1.0);
}
)";

// Takes no vertex colour, since the blit vertex stage passes on only the UV.
const char* const kBlitFragment = R"(
in vec2 v_UV;
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() {
    tf_FragColor = texture(_MainTex, v_UV) * _Color;
}
)";

// Solid magenta that reads no texture or property, so it shows whatever the material holds.
const char* const kErrorFragment = R"(
void main() {
    tf_FragColor = vec4(1.0, 0.0, 1.0, 1.0);
}
)";

// The function-local static is built on first use, so shaders can be registered even while other
// globals are being initialised.
std::map<std::string, std::shared_ptr<Shader>, std::less<>>& Registry() {
    static std::map<std::string, std::shared_ptr<Shader>, std::less<>> registry;
    return registry;
}

// Blended surfaces test depth but do not write it, so they cannot hide other blended surfaces
// drawn after them. Culling is off so that flat strips and quads show from both sides.
RenderState Transparent(BlendMode blend) {
    RenderState s;
    s.blend = blend;
    s.cull = CullMode::Off;
    s.zWrite = false;
    s.renderQueue = RenderQueue::Transparent;
    return s;
}

// Returns null for a name it does not know, which Find relies on. Names that share the same
// sources still get separate Shader objects, each with its own defaults.
std::shared_ptr<Shader> MakeBuiltin(const std::string& name) {
    std::shared_ptr<Shader> s;
    if (name == "Standard") {
        s = std::make_shared<Shader>(name, kLitVertex, kLitFragment);
        s->Defaults().SetFloat("_Glossiness", 0.5f);
        s->Defaults().SetFloat("_Rim", 0.15f);
        s->Defaults().SetVector("_EmissionColor", glm::vec4(0.0f));
    } else if (name == "Unlit") {
        s = std::make_shared<Shader>(name, kUnlitVertex, kUnlitFragment);
    } else if (name == "Sprites/Default" || name == "Particles/Alpha") {
        s = std::make_shared<Shader>(name, kUnlitVertex, kUnlitFragment, Transparent(BlendMode::Alpha));
    } else if (name == "Particles/Additive") {
        s = std::make_shared<Shader>(name, kUnlitVertex, kUnlitFragment, Transparent(BlendMode::Additive));
    } else if (name == "Hidden/Blit") {
        // The quad must cover the target whatever depth is stored there, and must leave that depth
        // as it was.
        RenderState state;
        state.cull = CullMode::Off;
        state.zTest = false;
        state.zWrite = false;
        s = std::make_shared<Shader>(name, kBlitVertex, kBlitFragment, state);
    } else if (name == "Hidden/Error") {
        s = std::make_shared<Shader>(name, kUnlitVertex, kErrorFragment);
    }
    return s;
}

}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource, RenderState state)
    : _name(std::move(name)),
      _vertexSource(std::move(vertexSource)),
      _fragmentSource(std::move(fragmentSource)),
      _state(state) {}

// The registry is searched first, so a shader registered under a built-in's name takes its place.
// A built-in is made once and then shared, so changing its Defaults() affects everyone who finds
// it. A failed lookup is not remembered and logs again each time.
std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    auto& registry = Registry();
    if (auto it = registry.find(name); it != registry.end()) return it->second;
    if (auto builtin = MakeBuiltin(name)) {
        registry[name] = builtin;
        return builtin;
    }
    Debug::LogError("unknown shader \"" + name + "\"");
    return nullptr;
}

void Shader::Register(std::shared_ptr<Shader> shader) {
    if (!shader) return;
    // std::move is only a cast here: the pointer is emptied inside the assignment, after Name()
    // has supplied the key. Holders of a replaced shader keep the old object alive.
    Registry()[shader->Name()] = std::move(shader);
}

std::shared_ptr<Shader> Shader::LoadFromFiles(const std::string& name, const std::string& vertexPath,
                                              const std::string& fragmentPath, RenderState state) {
    auto vs = ReadTextFile(vertexPath);
    auto fs = ReadTextFile(fragmentPath);
    if (!vs || !fs) {
        // Names the vertex file if that one failed, even when both did.
        Debug::LogError("cannot read the shader \"" + name + "\" from " + (vs ? fragmentPath : vertexPath));
        return nullptr;
    }
    return std::make_shared<Shader>(name, std::move(*vs), std::move(*fs), state);
}

const char* Shader::VertexPrelude() { return kVertexPrelude; }
const char* Shader::FragmentPrelude() { return kFragmentPrelude; }
const char* Shader::InstancedVertexPrelude() { return kInstancedVertexPrelude; }

}  // namespace engine
