/*
 * Decides which material a renderer draws with and builds the shared defaults. Reading goes
 * through DrawMaterial, which never copies, while GetMaterial and animated floats work on a
 * private clone made on demand. Setting a shared material discards that clone, so changes made to
 * it are lost.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

// Clones the instance so that later changes to either renderer's own material leave the other
// alone.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      AnimatedFloatTarget(other),
      _sharedMaterial(other._sharedMaterial),
      _instance(other._instance ? other._instance->Clone() : nullptr),
      _sortingOrder(other._sortingOrder) {}

Renderer::~Renderer() = default;

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _sharedMaterial = std::move(material);
    // References obtained from GetMaterial must not be kept past this point.
    _instance.reset();
}

Material& Renderer::GetMaterial() {
    if (!_instance) {
        // With no shared material the clone comes from the virtual default, so a subclass's choice
        // is respected and the process-wide default stays unchanged.
        _instance = (_sharedMaterial ? _sharedMaterial : DefaultMaterial())->Clone();
        _instance->SetName(_instance->Name() + " (Instance)");
    }
    return *_instance;
}

const Material& Renderer::DrawMaterial() const {
    if (_instance) return *_instance;
    if (_sharedMaterial) return *_sharedMaterial;
    return *DefaultMaterial();
}

bool Renderer::SetAnimatedFloat(std::string_view property, float value) {
    constexpr std::string_view prefix = "material.";
    // A property shorter than the prefix simply fails the comparison, as substr stops at the end.
    // "material.glow" sets "glow"; other names return false before any clone is made.
    if (property.substr(0, prefix.size()) != prefix) return false;
    GetMaterial().SetFloat(property.substr(prefix.size()), value);
    return true;
}

const std::shared_ptr<Material>& Renderer::DefaultMaterial() const { return DefaultMaterials::Lit(); }

namespace DefaultMaterials {

const std::shared_ptr<Material>& Lit() {
    static const std::shared_ptr<Material> m = Material::Create("Standard", "Default-Material");
    return m;
}

const std::shared_ptr<Material>& Sprite() {
    static const std::shared_ptr<Material> m = Material::Create("Sprites/Default", "Default-Line");
    return m;
}

const std::shared_ptr<Material>& Particle() {
    // The lambda runs once, on the first call, and later calls return the same material.
    static const std::shared_ptr<Material> m = [] {
        auto material = Material::Create("Particles/Alpha", "Default-Particle");
        // A round dot with a soft edge, so that particles are not squares.
        constexpr int kSize = 32;
        auto dot = std::make_shared<Texture2D>(kSize, kSize);
        dot->SetName("Default-Particle");
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Maps pixel centres to -1..1: x = 0 gives -0.96875 and x = 31 gives 0.96875, so
                // the dot is symmetric.
                const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                // Smoothstep on the distance from the rim: alpha is 0.5 at d = 0.5 and 0 from d =
                // 1 outwards, so the corners are fully transparent.
                dot->SetPixel(x, y, glm::vec4(1.0f, 1.0f, 1.0f, a * a * (3.0f - 2.0f * a)));
            }
        dot->Apply();
        material->SetMainTexture(dot);
        return material;
    }();
    return m;
}

}  // namespace DefaultMaterials

}  // namespace engine
