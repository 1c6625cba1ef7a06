// Draws the MeshFilter's mesh on the same object with the renderer's material, where the object is.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
public:
    void CollectDraws(DrawList& list) override;
    bool GetWorldBounds(Bounds& out) const override;
};

}  // namespace engine
