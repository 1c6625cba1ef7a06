// The material of a blurred menu background: two stills, cross-faded by "_LerpValue" (0 the first, 1 the second).
#pragma once

#include <memory>

namespace engine {
class Material;
}

namespace UiPackage {

inline constexpr const char* UI_BLEND_SHADER = "Tierfall/UiBlendTextures";
inline constexpr const char* FIRST_TEXTURE_PROPERTY = "_FirstTex";
inline constexpr const char* SECOND_TEXTURE_PROPERTY = "_SecondTex";
inline constexpr const char* LERP_VALUE_PROPERTY = "_LerpValue";

// A new material on the blend shader, for a raw image of the interface.
std::shared_ptr<engine::Material> CreateUiBlendMaterial();

}  // namespace UiPackage
