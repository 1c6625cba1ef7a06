// A shader with named property values (floats, colours, vectors, textures) and the render state to draw it with.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/render/MaterialProperties.h"
#include "engine/render/Shader.h"

namespace engine {

class Texture;

class Material {
public:
    // A null shader draws with "Hidden/Error".
    explicit Material(std::shared_ptr<Shader> shader, std::string name = "Material");
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    // A material on a built-in or registered shader; an unknown name gives "Hidden/Error" (and a log line).
    static std::shared_ptr<Material> Create(const std::string& shaderName, std::string name = "Material");
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    const std::shared_ptr<Shader>& GetShader() const { return _shader; }
    // Keeps the property values; the render state becomes the new shader's default.
    void SetShader(std::shared_ptr<Shader> shader);

    // Getters answer the material's value, else the shader's default, else 0 / white / null.
    void SetFloat(std::string_view name, float value) { _properties.SetFloat(name, value); }
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetColor(std::string_view name, const glm::vec4& color) { _properties.SetVector(name, color); }
    glm::vec4 GetColor(std::string_view name) const;
    void SetVector(std::string_view name, const glm::vec4& value) { _properties.SetVector(name, value); }
    glm::vec4 GetVector(std::string_view name) const { return GetColor(name); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
        _properties.SetTexture(name, std::move(texture));
    }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    // Set on the material itself or defaulted by its shader.
    bool HasProperty(std::string_view name) const;

    // "_Color" and "_MainTex", the names the built-in shaders use.
    glm::vec4 Color() const { return GetColor("_Color"); }
    void SetColor(const glm::vec4& color) { SetColor("_Color", color); }
    std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }

    RenderState& State() { return _state; }
    const RenderState& State() const { return _state; }
    int GetRenderQueue() const { return _state.renderQueue; }
    void SetRenderQueue(int queue) { _state.renderQueue = queue; }

    const MaterialProperties& Properties() const { return _properties; }

    // Its objects are solid bodies that share no surface with any other object, so drawing them in any order
    // gives the same picture: the backend may then draw those of one look together, out of the list's order
    // (opaque ones only). Off by default; objects that differ only in placement and sit next to each other in
    // the list are drawn together either way.
    bool InstancingEnabled() const { return _instancing; }
    void SetInstancingEnabled(bool on) { _instancing = on; }

private:
    std::shared_ptr<Shader> _shader;
    std::string _name;
    MaterialProperties _properties;
    RenderState _state;
    bool _instancing = false;
};

}  // namespace engine
