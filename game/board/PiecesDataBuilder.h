// Builds a ball skin's pieces data: one template per tier from the looks factory, with the ball's logic,
// physics and behaviour components added to each.
#pragma once

#include <memory>
#include <vector>

namespace engine {
class PhysicMaterial;
class Transform;
}

namespace Tierfall {

class Piece;
class PieceSkin;
class PiecesData;
struct PieceTemplateParts;

class PiecesDataBuilder {
public:
    // Templates (inactive) go under parent; the skin's looks and shop id come along. The colliders share
    // ballMaterial (the game settings' ball material when none is given).
    static std::shared_ptr<PiecesData> Build(const PieceSkin& skin, engine::Transform* parent,
                                             std::shared_ptr<engine::PhysicMaterial> ballMaterial = nullptr);
    // Every skin the game ships (PieceSkin::ShippedSkins), in that order: the shop system's list.
    static std::vector<std::shared_ptr<PiecesData>> BuildShipped(engine::Transform* parent);
    // Tag "Piece", layer 16, Rigidbody + sphere collider, PiecePhysics, PieceBehaviors, Piece, and a child
    // trigger tagged "PieceDeathCollider" on the layer that only the death areas see. The colliders share
    // ballMaterial (the game settings' ball material when none is given).
    static Piece* AddBallComponents(const PieceTemplateParts& parts,
                                    std::shared_ptr<engine::PhysicMaterial> ballMaterial = nullptr);
};

}  // namespace Tierfall
