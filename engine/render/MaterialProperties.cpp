/*
 * Keeps named values in three flat lists, one per value type, searched linearly by name. The
 * setters share Put and the finders share Get. The lists are independent, so one name can hold a
 * float and a vector at the same time, and Has accepts a match in any of them.
 */
#include "engine/render/MaterialProperties.h"

#include "engine/render/Texture.h"

namespace engine {

namespace {
// Overwrites an existing entry in place, so a name occurs at most once per list and keeps its
// position.
template <class T, class V>
void Put(std::vector<std::pair<std::string, T>>& list, std::string_view name, V&& value) {
    for (auto& [key, v] : list)
        if (key == name) {
            v = std::forward<V>(value);
            return;
        }
    list.emplace_back(std::string(name), std::forward<V>(value));
}

// The result points into the list itself: adding a new name to that list may reallocate it and
// leave the pointer dangling, and Clear invalidates it too.
template <class T>
const T* Get(const std::vector<std::pair<std::string, T>>& list, std::string_view name) {
    for (const auto& [key, v] : list)
        if (key == name) return &v;
    return nullptr;
}
}  // namespace

void MaterialProperties::SetFloat(std::string_view name, float value) { Put(_floats, name, value); }
void MaterialProperties::SetVector(std::string_view name, const glm::vec4& value) { Put(_vectors, name, value); }
void MaterialProperties::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    Put(_textures, name, std::move(texture));
}

const float* MaterialProperties::FindFloat(std::string_view name) const { return Get(_floats, name); }
const glm::vec4* MaterialProperties::FindVector(std::string_view name) const { return Get(_vectors, name); }
const std::shared_ptr<Texture>* MaterialProperties::FindTexture(std::string_view name) const {
    return Get(_textures, name);
}

bool MaterialProperties::Has(std::string_view name) const {
    return FindFloat(name) || FindVector(name) || FindTexture(name);
}

void MaterialProperties::Clear() {
    _floats.clear();
    _vectors.clear();
    _textures.clear();
}

}  // namespace engine
