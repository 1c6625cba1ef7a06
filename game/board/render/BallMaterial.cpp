#include "game/board/render/BallMaterial.h"

#include "engine/core/Log.h"
#include "engine/io/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace Tierfall {

std::shared_ptr<engine::Shader> BallMaterial::Shader() {
    static std::shared_ptr<engine::Shader> shader;
    if (shader) return shader;
    shader = engine::Shader::LoadFromFiles(SHADER_NAME, engine::Assets::Path("shaders/ball.vert"),
                                           engine::Assets::Path("shaders/ball.frag"));
    if (!shader) {
        engine::Debug::LogError("BallMaterial: the ball shader is missing; balls are drawn without their numbers");
        shader = engine::Shader::Find("Standard");
        return shader;
    }
    engine::MaterialProperties& d = shader->Defaults();
    // Unset, the number texture would read white and paint the whole ball; clear prints nothing.
    d.SetTexture("_NumberTex", engine::Texture2D::Clear());
    d.SetFloat("_NumberSize", 0.8f);
    d.SetFloat("_Glossiness", 0.6f);
    d.SetFloat("_Rim", 0.35f);
    d.SetFloat("_SphereNormals", 0.0f);
    d.SetVector("_ShadeColor", glm::vec4(0.62f, 0.52f, 0.78f, 1.0f));
    d.SetFloat("_DeathHint", 0.0f);
    d.SetFloat("_GreyScaleEnabled", 0.0f);
    d.SetFloat("_GreyScaleWorldPosY", 0.0f);
    d.SetFloat("_GreyScaleBlend", 0.015f);
    engine::Shader::Register(shader);
    return shader;
}

std::shared_ptr<engine::Material> BallMaterial::Create(const glm::vec4& color, float glossiness, float rim) {
    auto material = std::make_shared<engine::Material>(Shader(), "Ball");
    material->SetColor(color);
    material->SetFloat("_Glossiness", glossiness);
    material->SetFloat("_Rim", rim);
    // Balls are solid and never share a surface, so the renderer may draw those of one look together.
    material->SetInstancingEnabled(true);
    return material;
}

}  // namespace Tierfall
