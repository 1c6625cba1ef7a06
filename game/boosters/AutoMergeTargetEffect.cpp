/*
 * Covers a ball with an additive copy of its own mesh. BoosterAutoMergeBehavior calls Init each
 * time it marks a ball; the shell and the material are made on the first call and kept, so later
 * calls only swap the mesh and the colour.
 */
#include "game/boosters/AutoMergeTargetEffect.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

namespace Tierfall {

void AutoMergeTargetEffect::MakeShell() {
    engine::GameObject* shell = engine::GameObject::Create("Shell");
    shell->GetTransform().SetParent(&GetTransform(), false);
    // 18% larger than the parent, so the shell stands out around the ball it covers.
    shell->GetTransform().SetLocalScale(glm::vec3(1.18f));
    shell->AddComponent<engine::MeshFilter>();
    auto* renderer = shell->AddComponent<engine::MeshRenderer>();
    _effects.emplace_back(renderer);
}

void AutoMergeTargetEffect::Init(const std::shared_ptr<engine::Mesh>& mesh, const glm::vec4& color,
                                 const glm::vec3& /*rayDirection*/) {
    GetTransform().SetLocalPosition(glm::vec3(0.0f));
    GetTransform().SetLocalScale(glm::vec3(1.0f));
    if (_effects.empty()) MakeShell();
    if (!_material) {
        // One material per pooled effect, recoloured at each use.
        _material = engine::Material::Create("Particles/Additive", "AutoMergeTarget");
        if (auto shader = engine::Shader::Find("Particles/Additive")) _material->SetShader(shader);
    }
    // Only the colour's RGB is used; the alpha is 0.55 whatever the caller passes.
    _material->SetColor(glm::vec4(glm::vec3(color), 0.55f));
    for (const auto& ref : _effects) {
        engine::MeshRenderer* renderer = ref.Get();
        if (!renderer) continue;
        if (auto* filter = renderer->GetComponent<engine::MeshFilter>()) filter->SetMesh(mesh);
        renderer->SetSharedMaterial(_material);
    }
}

}  // namespace Tierfall
