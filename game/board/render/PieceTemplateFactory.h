// Builds the inactive template object of a ball for a skin and a tier. Its hierarchy:
//
//   "Piece <skin> <tier>"   root, local scale = the tier's scale, tag "Piece". The board code adds Piece,
//   |                       PiecePhysics (Rigidbody + SphereCollider of radius PieceSkin::MESH_RADIUS) and the
//   |                       behaviours here, directly or in the hook.
//   +- "Renderer"           PieceRenderer, Animator (PieceAnimations controller), AnimatorWrapper, RotationHelper;
//      |                    the clips animate this object's local scale and position.
//      +- "Mesh"            MeshFilter + MeshRenderer (ball material); RotateTo turns this one.
//      +- "Number"          PieceNumbers, switched off once the number texture is printed.
//
// Pool copies of the template (Instantiate) get their references remapped, so the hook runs on the template only.
#pragma once

#include <functional>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Tierfall {

class PieceRenderer;
class PieceSkin;
class RotationHelper;

struct PieceTemplateParts {
    engine::GameObject* root = nullptr;
    PieceRenderer* renderer = nullptr;
    RotationHelper* rotationHelper = nullptr;
};

/// Called once per built template, before it is returned (tierIndex from 0).
using PieceTemplateHook = std::function<void(const PieceTemplateParts& parts, int tierIndex)>;

class PieceTemplateFactory {
public:
    /// The template of skin tier `tierIndex` (clamped to the skin's tiers), inactive, under parent if given.
    static PieceTemplateParts Build(const PieceSkin& skin, int tierIndex, engine::Transform* parent = nullptr,
                                    const PieceTemplateHook& hook = {});
    /// One template per tier of the skin, tier 1 first.
    static std::vector<PieceTemplateParts> BuildAll(const PieceSkin& skin, engine::Transform* parent = nullptr,
                                                    const PieceTemplateHook& hook = {});
};

}  // namespace Tierfall
