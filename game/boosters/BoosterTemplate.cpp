/*
 * Turns each booster entry of the config into an inactive ball template. Build starts from an
 * ordinary ball of the built-in skin, adds the usual ball components, then replaces the look, adds
 * the trail, haptic and auto-merge behaviours, and puts a Booster on the root that carries the
 * entry's settings. BuildAll does this for the whole config and pairs every template with its
 * currency. The shooter, the board's balls and the auto-merge timing are not set here: they have
 * to be supplied before the booster is put to work.
 */
#include "game/boosters/BoosterTemplate.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/TrailRenderer.h"
#include "game/board/Piece.h"
#include "game/board/PieceBehaviors.h"
#include "game/board/PiecesDataBuilder.h"
#include "game/board/behaviors/PieceHapticCollisionBehavior.h"
#include "game/board/behaviors/PieceTrailBehavior.h"
#include "game/board/render/BallMaterial.h"
#include "game/board/render/PieceRenderer.h"
#include "game/board/render/PieceSkin.h"
#include "game/board/render/PieceTemplateFactory.h"
#include "game/boosters/Booster.h"
#include "game/boosters/BoosterAutoMergeBehavior.h"
#include "game/boosters/BoostersData.h"
#include "game/data/BoostersConfigData.h"

namespace Tierfall {

namespace {

// The booster is drawn the size of a ball of this tier (index from 0).
constexpr int kSizeOfTier = 3;

// Makes a new material on each call, so recolouring one effect leaves the others as they are.
std::shared_ptr<engine::Material> Additive(const glm::vec4& color, const std::string& name) {
    auto material = engine::Material::Create("Particles/Additive", name);
    material->SetColor(color);
    return material;
}

// Hangs under the renderer object rather than the root, so the halo follows the scale and position
// that the clips animate. It is 32% larger than the ball's mesh, and the colour's own alpha gives
// way to 0.35.
void AddHalo(engine::GameObject& renderer, const std::shared_ptr<engine::Mesh>& mesh, const glm::vec4& color) {
    engine::GameObject* halo = engine::GameObject::Create("Halo");
    halo->GetTransform().SetParent(&renderer.GetTransform(), false);
    halo->GetTransform().SetLocalScale(glm::vec3(1.32f));
    halo->AddComponent<engine::MeshFilter>(mesh);
    halo->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Additive(glm::vec4(glm::vec3(color), 0.35f), "BoosterHalo"));
}

void AddSparks(engine::GameObject& renderer, const glm::vec4& color) {
    engine::GameObject* go = engine::GameObject::Create("Sparks");
    go->GetTransform().SetParent(&renderer.GetTransform(), false);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    engine::ParticleSystem::MainModule& main = ps->Main();
    main.duration = 1.0f;
    main.loop = true;
    main.playOnAwake = true;
    main.startLifetime = {0.25f, 0.5f};
    main.startSpeed = {0.8f, 1.8f};
    main.startSize = {0.05f, 0.12f};
    main.startColor = color;
    main.drag = 2.0f;
    main.maxParticles = 40;
    // At 24 sparks a second living 0.5 s at most, about 12 are alive at once, well below the cap
    // of 40.
    ps->Emission().rateOverTime = 24.0f;
    ps->ShapeSettings().shape = engine::ParticleSystem::Shape::Sphere;
    ps->ShapeSettings().radius = 0.45f;
    ps->SizeOverLifetime().enabled = true;
    // The material stays white because the tint is already in startColor.
    ps->SetSharedMaterial(Additive(glm::vec4(1.0f), "BoosterSparks"));
}

}  // namespace

Booster* BoosterTemplate::Build(const BoosterEntryData& entry, engine::Transform* parent) {
    const std::shared_ptr<PieceSkin> skin = PieceSkin::Builtin();
    // Index 3 is the fourth tier; the factory clamps it, so a skin with fewer tiers gives its last
    // one.
    PieceTemplateParts parts = PieceTemplateFactory::Build(*skin, kSizeOfTier, parent);
    engine::GameObject& root = *parts.root;
    root.SetName("Booster " + std::to_string(entry._boosterId));
    Piece* piece = PiecesDataBuilder::AddBallComponents(parts);
    // A booster at work rests where it landed for a few seconds, maybe high on the pile: it never counts
    // towards losing the board.
    for (engine::Transform* child : root.GetTransform().Children())
        if (child->GetGameObject().Name() == "DeathCollider") child->GetGameObject().SetActive(false);

    if (PieceRenderer* renderer = parts.renderer) {
        // A ball that reads as special: no number, a bright rim all round and its own spark colour.
        auto material = BallMaterial::Create(entry._color, 0.95f, 1.0f);
        renderer->SetMaterial(material);
        // The same material object goes to the PieceRenderer and the mesh renderer, so a change to
        // it shows in both.
        if (engine::MeshRenderer* mesh = renderer->GetMeshRenderer()) mesh->SetSharedMaterial(material);
        renderer->SetParticlesColor(entry._particleColor);
        renderer->SetParticlesLogicColor(entry._particleColor);
        // Both ends share one RGB and only the alpha falls, from 0.9 to 0, so the line fades out
        // without shifting its hue.
        renderer->SetAimingLineGradientColor(engine::Gradient::Linear(
            glm::vec4(glm::vec3(entry._particleColor), 0.9f), glm::vec4(glm::vec3(entry._particleColor), 0.0f)));
        if (engine::GameObject* number = renderer->GetNumberObject()) number->SetActive(false);
        AddHalo(renderer->GetGameObject(), skin->mesh, entry._color);
        AddSparks(renderer->GetGameObject(), entry._particleColor);
    }

    PieceBehaviors* behaviors = piece->GetPieceBehaviors();
    auto* trailRenderer = root.AddComponent<engine::TrailRenderer>();
    trailRenderer->SetTime(0.3f);
    trailRenderer->SetMinVertexDistance(0.05f);
    // Tapers from 0.9 at the ball to nothing at the tail, which is 0.3 s old.
    trailRenderer->SetWidth(0.9f, 0.0f);
    trailRenderer->SetColorGradient(engine::Gradient::Linear(glm::vec4(glm::vec3(entry._particleColor), 0.7f),
                                                             glm::vec4(glm::vec3(entry._particleColor), 0.0f)));
    // Off in the template, so a fresh copy leaves no streak until its emission is switched on.
    trailRenderer->SetEmitting(false);
    auto* trail = root.AddComponent<PieceTrailBehavior>();
    trail->SetTrailRenderer(trailRenderer);
    auto* haptic = root.AddComponent<PieceHapticCollisionBehavior>();
    auto* autoMerge = root.AddComponent<BoosterAutoMergeBehavior>();
    // Without a PieceBehaviors the three components still sit on the root but are not registered
    // with it.
    if (behaviors) {
        behaviors->AddTemplateBehavior(trail);
        behaviors->AddTemplateBehavior(haptic);
        behaviors->AddTemplateBehavior(autoMerge);
    }

    auto* booster = root.AddComponent<Booster>();
    // Must be set before Start runs, because Start reaches the ball's physics through it to
    // subscribe to contacts.
    booster->_piece = piece;
    booster->_color = entry._color;
    booster->_particleColor = entry._particleColor;
    booster->_enabled = entry._enabled;
    booster->_levelActivation = entry._levelActivation;
    return booster;
}

// Keeps the config's order and builds disabled entries too; their flag travels on the Booster. The
// id is cast without a check, so each _boosterId in the config has to be a CurrencyType value.
BoostersData BoosterTemplate::BuildAll(const BoostersConfigData& config, engine::Transform* parent) {
    BoostersData data;
    for (const BoosterEntryData& entry : config._datas)
        data._datas.emplace_back(static_cast<CurrencyType>(entry._boosterId), Build(entry, parent));
    return data;
}

}  // namespace Tierfall
