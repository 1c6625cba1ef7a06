/*
 * Loads the Kawase shader on the first request, registers it with the engine, and gives each
 * caller a new material on that one shader.
 */
#include "game/presentation/BlurMaterial.h"

#include "engine/core/Log.h"
#include "engine/io/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace Tierfall {

namespace {
std::shared_ptr<engine::Shader> LoadKawaseShader() {
    engine::RenderState state;
    // The blur draws a whole image, so depth already in the target must neither reject its pixels
    // nor be overwritten.
    state.cull = engine::CullMode::Off;
    state.zTest = false;
    state.zWrite = false;
    auto shader = engine::Shader::LoadFromFiles(KAWASE_BLUR_SHADER, engine::Assets::Path("shaders/blur_kawase.vert"),
                                                engine::Assets::Path("shaders/blur_kawase.frag"), state);
    if (shader) {
        shader->Defaults().SetFloat("_BlurValue", 1.0f);
        engine::Shader::Register(shader);
    }
    return shader;
}
}  // namespace

std::shared_ptr<engine::Material> CreateKawaseBlurMaterial() {
    // Looked up by name first so the files are read once per process.
    static std::shared_ptr<engine::Shader> shader = LoadKawaseShader();
    // The static is filled once, failure included: after a failed load the files are not tried
    // again, and each call logs and returns the plain copy.
    if (!shader) {
        engine::Debug::LogError("blur shader unavailable: blurred backgrounds are drawn sharp");
        return engine::Material::Create("Hidden/Blit", "BlurFallback");
    }
    return std::make_shared<engine::Material>(shader, "KawaseBlur");
}

}  // namespace Tierfall
