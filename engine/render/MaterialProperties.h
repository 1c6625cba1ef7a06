// Named float, vector (colour) and texture values: a material's properties and a shader's defaults.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

class Texture;

class MaterialProperties {
public:
    void SetFloat(std::string_view name, float value);
    void SetVector(std::string_view name, const glm::vec4& value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);

    const float* FindFloat(std::string_view name) const;
    const glm::vec4* FindVector(std::string_view name) const;
    // Null when unset; a set entry may hold a null texture (explicitly cleared).
    const std::shared_ptr<Texture>* FindTexture(std::string_view name) const;
    bool Has(std::string_view name) const;
    void Clear();

    const std::vector<std::pair<std::string, float>>& Floats() const { return _floats; }
    const std::vector<std::pair<std::string, glm::vec4>>& Vectors() const { return _vectors; }
    const std::vector<std::pair<std::string, std::shared_ptr<Texture>>>& Textures() const { return _textures; }

private:
    // Few properties per material: flat lists beat maps here.
    std::vector<std::pair<std::string, float>> _floats;
    std::vector<std::pair<std::string, glm::vec4>> _vectors;
    std::vector<std::pair<std::string, std::shared_ptr<Texture>>> _textures;
};

}  // namespace engine
