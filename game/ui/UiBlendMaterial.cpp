/*
 * Makes materials that mix two textures by one factor and tint the result with the vertex colour.
 * The shader is built and registered on first use and then shared, while CreateUiBlendMaterial
 * returns a new material each time.
 */
#include "game/ui/UiBlendMaterial.h"

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/UiRenderer.h"

namespace UiPackage {

namespace {

// Drawn by the interface renderer like any widget, with the interface vertex stage.
const char* const kFragment = R"(
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _FirstTex;
uniform sampler2D _SecondTex;
uniform float _LerpValue;
void main() {
    vec3 first = texture(_FirstTex, v_UV).rgb;
    vec3 second = texture(_SecondTex, v_UV).rgb;
    tf_FragColor = vec4(mix(first, second, clamp(_LerpValue, 0.0, 1.0)), 1.0) * v_Color;
}
)";

std::shared_ptr<engine::Shader> BlendShader() {
    static std::shared_ptr<engine::Shader> shader = [] {
        engine::RenderState state;
        // The fragment's alpha is the vertex alpha alone, so the widget's colour can fade the
        // image while the alpha of the textures is ignored.
        state.blend = engine::BlendMode::Alpha;
        state.cull = engine::CullMode::Off;
        state.zWrite = false;
        // With depth neither tested nor written, drawing order decides what covers what.
        state.zTest = false;
        state.renderQueue = engine::RenderQueue::Overlay;
        auto s = std::make_shared<engine::Shader>(UI_BLEND_SHADER, engine::UiVertexSource(), kFragment, state);
        // A material that leaves the factor alone shows only the second texture, since mix at 1
        // returns its second input.
        s->Defaults().SetFloat(LERP_VALUE_PROPERTY, 1.0f);
        engine::Shader::Register(s);
        return s;
    }();
    return shader;
}

}  // namespace

std::shared_ptr<engine::Material> CreateUiBlendMaterial() {
    return std::make_shared<engine::Material>(BlendShader(), "UiBlendTextures");
}

}  // namespace UiPackage
