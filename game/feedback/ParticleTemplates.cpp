/*
 * Builds the effect templates in code and writes them, with their pool sizes, into the manager's
 * three entry tables. Fill picks a builder for each kind; the builders create an inactive root and
 * hang particle systems under it, each described by a Burst. What can be tinted later is settled
 * here, by listing a system in the root's ParticleColorFx. Fill has to run before the manager's
 * CreatePoolParticles, which skips entries that have no template.
 */
#include "game/feedback/ParticleTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "game/feedback/ParticleColorFx.h"
#include "game/feedback/ParticlesManager.h"

namespace Tierfall {

namespace {

using engine::ParticleSystem;

// One material shared by the additive systems, made on first use. It is a clone because the shader
// is replaced: setting it on the default particle material itself would change whatever else draws
// with that.
const std::shared_ptr<engine::Material>& Additive() {
    static const std::shared_ptr<engine::Material> material = [] {
        auto m = engine::DefaultMaterials::Particle()->Clone();
        m->SetShader(engine::Shader::Find("Particles/Additive"));
        m->SetName("Sparkle");
        return m;
    }();
    return material;
}

// Recipe for one particle system; a builder overrides just the fields that differ. The speed, size
// and life pairs are ranges, low end first. A one-shot effect uses count, a looping one uses rate.
struct Burst {
    int count = 12;
    glm::vec2 speed{2.0f, 4.0f};
    glm::vec2 size{0.12f, 0.22f};
    glm::vec2 life{0.4f, 0.8f};
    glm::vec4 color{1.0f};
    float radius = 0.35f;
    float gravity = 0.0f;
    float drag = 1.5f;
    bool additive = false;
    bool loop = false;
    float rate = 0.0f;  // steady emission of looping effects
};

ParticleSystem* AddSystem(engine::GameObject& root, const char* name, const Burst& b) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->GetTransform().SetParent(&root.GetTransform(), false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ParticleSystem::MainModule& main = ps->Main();
    // A one-shot lasts as long as its longest-lived particle: with the default life of 0.4 to 0.8
    // the duration is 0.8 seconds. Looping systems use a cycle of one second.
    main.duration = b.loop ? 1.0f : b.life.y;
    main.loop = b.loop;
    main.playOnAwake = true;  // plain spawns play on activation; tinted ones restart once tinted
    main.startLifetime = b.life;
    main.startSpeed = b.speed;
    main.startSize = b.size;
    main.startColor = b.color;
    main.gravityModifier = b.gravity;
    main.drag = b.drag;
    main.maxParticles = 200;
    ps->Emission().rateOverTime = b.rate;
    // With a count of 0 no burst is set, so a looping glow emits by its steady rate alone.
    if (b.count > 0) ps->Emission().bursts = {{0.0f, b.count}};
    ps->ShapeSettings().shape = ParticleSystem::Shape::Sphere;
    ps->ShapeSettings().radius = b.radius;
    ps->SizeOverLifetime().enabled = true;
    ps->ColorOverLifetime().enabled = true;
    // The colour keys are white from start to end, so the start colour, tinted or not, keeps its
    // hue. Alpha holds at 1 until 60 percent of the lifetime and then falls to 0, which fades
    // particles out instead of popping them.
    ps->ColorOverLifetime().color = engine::Gradient({{glm::vec3(1.0f), 0.0f}, {glm::vec3(1.0f), 1.0f}},
                                                     {{1.0f, 0.0f}, {1.0f, 0.6f}, {0.0f, 1.0f}});
    if (b.additive) ps->SetSharedMaterial(Additive());
    return ps;
}

engine::GameObject* Root(const std::string& name, engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create(name);
    // Switched off before any system is added: these are set to play on awake and would otherwise
    // start on the template itself.
    root->SetActive(false);
    if (parent) root->GetTransform().SetParent(parent, false);
    return root;
}

// Chunks in the ball's colour and sparks in its particle colour: the look of a ball breaking or merging.
engine::GameObject* BallBurst(const std::string& name, engine::Transform* parent, float strength) {
    engine::GameObject* root = Root(name, parent);
    auto* fx = root->AddComponent<ParticleColorFx>();
    Burst chunks;
    // Strength scales both number and speed. At 1.0 there are 10 chunks at 2.0 to 4.5; at 2.0
    // there are 20, and the speed factor 0.8 + 0.4 = 1.2 gives 2.4 to 5.4. The cast drops any
    // fraction.
    chunks.count = static_cast<int>(10 * strength);
    chunks.speed = glm::vec2(2.0f, 4.5f) * (0.8f + 0.2f * strength);
    chunks.size = {0.10f, 0.2f};
    chunks.gravity = 0.6f;
    // Listed among the pieces, so Play gives the chunks the ball's material as well as its colour.
    // The sparks below go into the other list and get a colour only, which keeps their additive
    // material.
    fx->_changeColorPieces.emplace_back(AddSystem(*root, "Chunks", chunks));
    Burst sparks;
    sparks.count = static_cast<int>(14 * strength);
    sparks.speed = glm::vec2(3.0f, 6.0f) * (0.8f + 0.2f * strength);
    sparks.size = {0.06f, 0.14f};
    sparks.life = {0.25f, 0.55f};
    sparks.additive = true;
    fx->_changeColorParticles.emplace_back(AddSystem(*root, "Sparks", sparks));
    // Stronger bursts gain a ring. It is put in neither tint list, so it keeps its own pale colour
    // whatever the ball looks like.
    if (strength >= 2.0f) {
        Burst ring;
        ring.count = 24;
        ring.speed = {5.0f, 5.5f};
        ring.size = {0.16f, 0.2f};
        ring.life = {0.3f, 0.35f};
        ring.radius = 0.05f;
        ring.drag = 4.0f;
        ring.additive = true;
        ring.color = {1.0f, 0.95f, 0.8f, 1.0f};
        AddSystem(*root, "Ring", ring);
    }
    return root;
}

// A single additive system under a root. Speeds run from half of `speed` up to `speed`, and
// looping adds a steady 8 particles per second on top of any burst. The root gets a
// ParticleColorFx even when nothing is tintable, so Play can still restart the system.
engine::GameObject* Glow(const std::string& name, engine::Transform* parent, const glm::vec4& color, bool loop,
                         int count, float speed) {
    engine::GameObject* root = Root(name, parent);
    auto* fx = root->AddComponent<ParticleColorFx>();
    Burst b;
    b.count = count;
    b.loop = loop;
    b.rate = loop ? 8.0f : 0.0f;
    b.speed = {speed * 0.5f, speed};
    b.color = color;
    b.additive = true;
    b.radius = 0.45f;
    auto* system = AddSystem(*root, "Glow", b);
    // Exact white marks the glow as tintable; any other colour is fixed and survives a tinted
    // spawn. The intro effect passes white for this reason.
    if (color == glm::vec4(1.0f)) fx->_changeColorParticles.emplace_back(system);
    return root;
}

// A lightning ray: a glowing line (its points set by whoever spawns it) with sparks along its start.
engine::GameObject* Beam(const std::string& name, engine::Transform* parent, const glm::vec4& color) {
    engine::GameObject* root = Glow(name, parent, color, true, 0, 2.0f);
    auto* line = root->AddComponent<engine::LineRenderer>();
    line->SetWidth(0.3f, 0.14f);
    // The line's points are read as world positions, so moving or parenting the root does not
    // shift the ray.
    line->SetUseWorldSpace(true);
    line->SetColors(glm::vec4(1.0f), color);
    return root;
}

}  // namespace

void ParticleTemplates::Fill(ParticlesManager& manager, engine::Transform* parent) {
    using Type = ParticlesManager::EParticleType;
    // The enum value is the index into the table, as in the manager's constructor and
    // GetParticleFx. The entry's type and preload flag are left as they are.
    auto setFx = [&](Type type, engine::GameObject* templateObject, int poolSize) {
        auto& entry = manager._fxEntry[static_cast<size_t>(type)].particleSystemEntry;
        entry.particleObj = templateObject;
        entry.poolNumberElements = poolSize;
    };
    const glm::vec4 gold{1.0f, 0.82f, 0.3f, 1.0f};
    const glm::vec4 lightning{0.65f, 0.85f, 1.0f, 1.0f};
    setFx(Type::DESTROY_PIECE, BallBurst("Fx DestroyPiece", parent, 1.0f), 10);
    setFx(Type::SMOKE_PIECE, Glow("Fx SmokePiece", parent, {0.8f, 0.8f, 0.85f, 0.6f}, false, 10, 1.0f), 5);
    setFx(Type::WIN_PIECE, Glow("Fx WinPiece", parent, gold, false, 30, 5.0f), 3);
    setFx(Type::REWARDED_COINS, Glow("Fx RewardedCoins", parent, gold, true, 0, 0.6f), 5);
    setFx(Type::INTRO_LEVEL_PIECE, Glow("Fx IntroLevelPiece", parent, glm::vec4(1.0f), false, 20, 3.0f), 3);
    setFx(Type::BOOSTER_BACKGROUND, Glow("Fx BoosterBackground", parent, lightning, true, 0, 0.4f), 2);
    setFx(Type::LIGHTNING_BEAM, Beam("Fx LightningBeam", parent, lightning), 10);
    setFx(Type::LIGHTNING_BREAK, Glow("Fx LightningBreak", parent, lightning, false, 24, 6.0f), 10);
    setFx(Type::LIGHTNING_PIECE, Glow("Fx LightningPiece", parent, lightning, true, 0, 1.0f), 10);
    for (size_t i = 0; i < manager._mergeEntry.size(); ++i) {
        auto& entry = manager._mergeEntry[i].particleSystemEntry;
        // Strength grows by a half per step: 1.0, 1.5, then 2.0 for index 2, the first merge
        // effect with the ring. Names count from 1, the index from 0.
        entry.particleObj = BallBurst("Fx Merge " + std::to_string(i + 1), parent, 1.0f + 0.5f * static_cast<float>(i));
        entry.poolNumberElements = 10;
    }
    // Indexed by cheering kind without a bounds check, so this needs at least as many colours as
    // _cheeringEntry has entries. It holds seven.
    const glm::vec4 confetti[] = {{1.0f, 0.35f, 0.4f, 1.0f}, {0.3f, 0.75f, 1.0f, 1.0f}, {1.0f, 0.85f, 0.25f, 1.0f},
                                  {0.45f, 0.9f, 0.45f, 1.0f}, {0.8f, 0.45f, 1.0f, 1.0f}, {1.0f, 0.6f, 0.2f, 1.0f},
                                  {1.0f, 1.0f, 1.0f, 1.0f}};
    for (size_t i = 0; i < manager._cheeringEntry.size(); ++i) {
        auto& entry = manager._cheeringEntry[i].particleSystemEntry;
        entry.particleObj = Glow("Fx Cheering " + std::to_string(i + 1), parent, confetti[i], false,
                                 20 + 6 * static_cast<int>(i), 4.0f);
        entry.poolNumberElements = 2;
    }
}

}  // namespace Tierfall
