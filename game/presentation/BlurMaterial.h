// The blur material of the screen effects: the Kawase shader of assets/shaders, loaded once and shared.
#pragma once

#include <memory>

namespace engine {
class Material;
}

namespace Tierfall {

inline constexpr const char* KAWASE_BLUR_SHADER = "Tierfall/KawaseBlur";

// A new material on the Kawase blur shader; if the shader files cannot be read (logged), a plain-copy
// material, so the game shows a sharp background instead of none.
std::shared_ptr<engine::Material> CreateKawaseBlurMaterial();

}  // namespace Tierfall
