// Base of the components that draw (meshes, lines, trails, particles): material, sorting and what a camera sees.
#pragma once

#include <memory>
#include <string_view>

#include "engine/anim/AnimatedFloatTarget.h"
#include "engine/core/Component.h"
#include "engine/render/Bounds.h"

namespace engine {

class DrawList;
class Material;

// The shared material may serve many renderers; GetMaterial() gives this renderer its own copy (made on first
// use) so that changing it touches no one else. Copies of a renderer (Instantiate) share the shared material
// and get their own copy of the instance, if there is one.
class Renderer : public Component, public AnimatedFloatTarget {
public:
    ~Renderer() override;

    const std::shared_ptr<Material>& SharedMaterial() const { return _sharedMaterial; }
    // Also drops this renderer's own copy, so the new material shows.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material, copied from the shared one (or the default) on first use.
    Material& GetMaterial();
    bool HasMaterialInstance() const { return _instance != nullptr; }
    // What is drawn: the own copy, else the shared material, else the kind's default.
    const Material& DrawMaterial() const;

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Engine use: adds this renderer's draws for the pass's camera.
    virtual void CollectDraws(DrawList& list) = 0;
    // World-space box for culling; false means "always drawn".
    virtual bool GetWorldBounds(Bounds&) const { return false; }

    // Clips animate material floats with properties named "material.<name>" (on the own copy).
    bool SetAnimatedFloat(std::string_view property, float value) override;

protected:
    Renderer() = default;
    Renderer(const Renderer& other);
    virtual const std::shared_ptr<Material>& DefaultMaterial() const;

private:
    std::shared_ptr<Material> _sharedMaterial;
    std::shared_ptr<Material> _instance;
    int _sortingOrder = 0;
};

// The materials renderers fall back on, shared by the process.
namespace DefaultMaterials {
const std::shared_ptr<Material>& Lit();        // "Standard", white
const std::shared_ptr<Material>& Sprite();     // "Sprites/Default" (lines and trails)
const std::shared_ptr<Material>& Particle();   // "Particles/Alpha" with a soft round dot
}  // namespace DefaultMaterials

}  // namespace engine
