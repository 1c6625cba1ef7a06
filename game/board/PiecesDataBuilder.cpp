/*
 * Turns the bare template objects of a skin into complete balls and collects them as the skin's
 * data. Build has the factory make each tier's object, and in the callback AddBallComponents adds
 * body, collider, physics and behaviour list before the side behaviours are attached. The finished
 * balls are then listed by tier. BuildShipped repeats this for each shipped skin that loads.
 */
#include "game/board/PiecesDataBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/base/Layers.h"
#include "game/base/Tags.h"
#include "game/board/BoardConfig.h"
#include "game/board/Piece.h"
#include "game/board/PieceBehaviors.h"
#include "game/board/PiecePhysics.h"
#include "game/board/PiecesData.h"
#include "game/board/behaviors/PieceBehaviorsSetup.h"
#include "game/board/render/PieceSkin.h"
#include "game/board/render/PieceTemplateFactory.h"

namespace Tierfall {

// The root must exist, as it is dereferenced at once. Parts are added before the component that is
// wired to them: body and collider before the physics, physics and behaviour list before the
// piece.
Piece* PiecesDataBuilder::AddBallComponents(const PieceTemplateParts& parts,
                                            std::shared_ptr<engine::PhysicMaterial> ballMaterial) {
    if (!ballMaterial) ballMaterial = PiecePhysicMaterial();
    engine::GameObject& root = *parts.root;
    root.SetTag(Tags::PIECE);
    root.SetLayer(Layers::PIECE_INT);

    auto* body = root.AddComponent<engine::Rigidbody>();
    auto* collider = root.AddComponent<engine::SphereCollider>();
    collider->SetRadius(PieceSkin::MESH_RADIUS);
    collider->SetSharedMaterial(ballMaterial);
    auto* physics = root.AddComponent<PiecePhysics>();
    // The flag marks the collider as a primitive, so the bounding radius is read from the sphere
    // and not from mesh vertices.
    physics->SetParts(body, collider, true);
    physics->SetBallMaterial(ballMaterial);
    auto* behaviors = root.AddComponent<PieceBehaviors>();
    auto* piece = root.AddComponent<Piece>();
    piece->SetParts(parts.renderer, physics, behaviors);

    // The death areas count this trigger rather than the ball's own collider, which switches off in merges
    // and drops; its layer meets nothing but the death areas.
    engine::GameObject* death = engine::GameObject::Create("DeathCollider");
    death->GetTransform().SetParent(&root.GetTransform(), false);
    death->SetTag(Tags::PIECE_DEATH_COLLIDER);
    death->SetLayer(Layers::PIIECE_DEATH_COLLIDER_INT);
    auto* deathCollider = death->AddComponent<engine::SphereCollider>();
    deathCollider->SetRadius(PieceSkin::MESH_RADIUS);
    // As a trigger it reports overlaps without pushing anything, and as a child of the root it
    // moves with the ball.
    deathCollider->SetIsTrigger(true);
    return piece;
}

std::shared_ptr<PiecesData> PiecesDataBuilder::Build(const PieceSkin& skin, engine::Transform* parent,
                                                     std::shared_ptr<engine::PhysicMaterial> ballMaterial) {
    // Chosen once here, so that all balls of the skin share one material.
    if (!ballMaterial) ballMaterial = PiecePhysicMaterial();
    auto data = std::make_shared<PiecesData>();
    data->_mesh = skin.mesh;
    data->_piecesRenderData = skin.renderData;
    data->itemShopData._shopId = skin.shopId;
    std::vector<Piece*> pieces;
    PieceTemplateFactory::BuildAll(skin, parent, [&](const PieceTemplateParts& parts, int) {
        Piece* piece = AddBallComponents(parts, ballMaterial);
        // The side behaviours (merging, coins, trail, haptics, sleep alert) travel with every ball.
        PieceBehaviorsSetup::AddBehaviors(*piece, parts.rotationHelper);
        pieces.push_back(piece);
    });
    // The position in the list decides the tier: the first ball gets global tier 1, the fifth tier
    // 5. Lookups by value rely on this order.
    for (size_t i = 0; i < pieces.size(); ++i)
        data->_datas.emplace_back(PieceValue::CreatePieceValueFromGlobalTier(static_cast<int>(i) + 1), pieces[i]);
    return data;
}

// A skin that fails to load is left out, so positions in the result may not match those in the
// list of paths; the shop id identifies a skin.
std::vector<std::shared_ptr<PiecesData>> PiecesDataBuilder::BuildShipped(engine::Transform* parent) {
    std::vector<std::shared_ptr<PiecesData>> all;
    for (const std::string& path : PieceSkin::ShippedSkins())
        if (std::shared_ptr<PieceSkin> skin = PieceSkin::Load(path)) all.push_back(Build(*skin, parent));
    return all;
}

}  // namespace Tierfall
