// A GLSL 3.30 program (vertex and fragment source), its default render state and property defaults.
#pragma once

#include <memory>
#include <string>

#include "engine/render/GpuResource.h"
#include "engine/render/MaterialProperties.h"

namespace engine {

enum class BlendMode { Opaque, Alpha, Additive, Premultiplied };
enum class CullMode { Back, Front, Off };

namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

struct RenderState {
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool zWrite = true;
    bool zTest = true;
    int renderQueue = RenderQueue::Geometry;  // from Transparent on, drawn after opaque, back to front
};

// Sources get a prelude with "#version 330 core" and the engine's names:
//   vertex inputs  tf_Position (location 0), tf_Normal (1), tf_UV (2), tf_Color (3);
//   uniforms       tf_ObjectToWorld, tf_NormalMatrix (mat3, world normals), tf_MatrixV, tf_MatrixP, tf_MatrixVP,
//                  tf_CameraPos, tf_LightDir (the way the light travels), tf_LightColor, tf_Ambient, tf_Time;
//   fragment out   tf_FragColor.
// Other uniforms are material properties by name: float, vec4 (colours and vectors) and sampler2D. A property
// the material leaves unset takes the shader's default, else 0 for floats, white for vec4 and textures.
class Shader {
public:
    Shader(std::string name, std::string vertexSource, std::string fragmentSource, RenderState state = {});

    // A built-in ("Standard", "Unlit", "Sprites/Default", "Particles/Alpha", "Particles/Additive", "Hidden/Blit",
    // "Hidden/Error") or registered shader; null with a log line for an unknown name.
    static std::shared_ptr<Shader> Find(const std::string& name);
    // Makes the shader findable by its name, replacing one of the same name.
    static void Register(std::shared_ptr<Shader> shader);
    // Null with a log line when a file cannot be read.
    static std::shared_ptr<Shader> LoadFromFiles(const std::string& name, const std::string& vertexPath,
                                                 const std::string& fragmentPath, RenderState state = {});

    const std::string& Name() const { return _name; }
    const std::string& VertexSource() const { return _vertexSource; }
    const std::string& FragmentSource() const { return _fragmentSource; }
    const RenderState& DefaultState() const { return _state; }

    MaterialProperties& Defaults() { return _defaults; }
    const MaterialProperties& Defaults() const { return _defaults; }

    static const char* VertexPrelude();
    static const char* FragmentPrelude();
    // For drawing many copies in one call: tf_ObjectToWorld and tf_NormalMatrix come from vertex inputs 4-7 and
    // 8-10, one value per instance. Only the vertex stage can read them so.
    static const char* InstancedVertexPrelude();

    GpuSlot& Gpu() const { return _gpu; }

private:
    std::string _name;
    std::string _vertexSource;
    std::string _fragmentSource;
    RenderState _state;
    MaterialProperties _defaults;
    mutable GpuSlot _gpu;
};

}  // namespace engine
