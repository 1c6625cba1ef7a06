/*
 * Resolves a material's values in two steps: its own properties first, then the defaults of its
 * current shader. The constructor goes through SetShader, which also sets the render state. The
 * getters dereference the shader unchecked, so they rely on SetShader leaving a non-null one.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture.h"

namespace engine {

Material::Material(std::shared_ptr<Shader> shader, std::string name) : _name(std::move(name)) {
    SetShader(std::move(shader));
}

std::shared_ptr<Material> Material::Create(const std::string& shaderName, std::string name) {
    return std::make_shared<Material>(Shader::Find(shaderName), std::move(name));
}

// Replaces the whole render state, so a render queue or other state change must be made after this
// call to survive.
void Material::SetShader(std::shared_ptr<Shader> shader) {
    _shader = shader ? std::move(shader) : Shader::Find("Hidden/Error");
    _state = _shader->DefaultState();
}

float Material::GetFloat(std::string_view name) const {
    if (const float* v = _properties.FindFloat(name)) return *v;
    if (const float* v = _shader->Defaults().FindFloat(name)) return *v;
    return 0.0f;
}

glm::vec4 Material::GetColor(std::string_view name) const {
    if (const glm::vec4* v = _properties.FindVector(name)) return *v;
    if (const glm::vec4* v = _shader->Defaults().FindVector(name)) return *v;
    return glm::vec4(1.0f);
}

// An entry holding a null texture counts as set: it is returned as null and hides the shader's
// default.
std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    if (const auto* t = _properties.FindTexture(name)) return *t;
    if (const auto* t = _shader->Defaults().FindTexture(name)) return *t;
    return nullptr;
}

bool Material::HasProperty(std::string_view name) const {
    return _properties.Has(name) || _shader->Defaults().Has(name);
}

}  // namespace engine
