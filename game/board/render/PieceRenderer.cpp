/*
 * Drives how one ball looks: it forwards values and colours to the mesh renderer and the number
 * object, fires animator triggers and asks the particles manager for effects. References to the
 * parts are wired from outside, while Awake fetches the animator wrapper and the manager, so most
 * calls quietly do nothing when their part is absent. SetRenderdata puts on the shared material
 * and stores the two colours that PlayParticle later hands to effects. Changes for a single ball
 * go through MaterialInstance instead, and must follow SetRenderdata because a new shared material
 * discards them.
 */
#include "game/board/render/PieceRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/board/render/PieceNumbers.h"
#include "game/board/render/PieceRenderData.h"
#include "game/frame/ServiceLocator.h"

namespace Tierfall {

namespace {
// PieceMaterial returns a reference, so its null result needs an object that outlives the call; a
// temporary would leave the caller with a dangling reference.
const std::shared_ptr<engine::Material> kNoMaterial;
}  // namespace

void PieceRenderer::Awake() {
    _animatorWrapper = GetComponent<AnimatorWrapper>();
    _particlesManager = Ostrel::ServiceLocator::GetSystem<ParticlesManager>();
}

// Material and colours are left alone here; they come from SetRenderdata.
void PieceRenderer::Init(const PieceValue& pieceValue) {
    GetGameObject().SetActive(true);
    if (PieceNumbers* numbers = _pieceNumbers.Get()) {
        numbers->GetGameObject().SetActive(true);
        numbers->Init(pieceValue);
    }
    // Without this, a ball set up again after a death hint would ignore its next GoToDeathHint.
    _isDeathHint = false;
    ResetRotation();
}

void PieceRenderer::SetRenderdata(const PieceRenderData& data) {
    if (engine::MeshRenderer* renderer = _meshRenderer.Get()) {
        // A new shared material drops the old instance; the number and grey scale are set again after this.
        renderer->SetSharedMaterial(data.Material());
    }
    // Both particle colours start out equal; their setters can part them afterwards, until the
    // next call here overwrites both.
    _particlesColor = data.ParticlesColor();
    _particlesLogicColor = data.ParticlesColor();
    SetNumberColor(data.NumberColor());
    SetOutlineColor(data.OutlineNumberColor());
}

void PieceRenderer::SetNumberTexture(std::shared_ptr<engine::Texture> numberTexture) {
    MaterialInstance().SetTexture(NUMBER_TEX_PROPERTY, std::move(numberTexture));
    // Init switches this object on again, so a textured ball needs this call after Init, not
    // before it.
    if (engine::GameObject* number = GetNumberObject()) number->SetActive(false);
}

void PieceRenderer::InShooter() {
    if (AnimatorWrapper* w = _animatorWrapper.Get()) w->SetTrigger(ANIM_EVENT_SPAWN);
}
void PieceRenderer::GoToEndLevel() {
    if (AnimatorWrapper* w = _animatorWrapper.Get()) w->SetTrigger(ANIM_EVENT_GO_TO_END_LEVEL);
}
void PieceRenderer::GoToIntroLevel() {
    if (AnimatorWrapper* w = _animatorWrapper.Get()) w->SetTrigger(ANIM_EVENT_GO_TO_INTRO_LEVEL);
}
void PieceRenderer::GoToBridge() {
    if (AnimatorWrapper* w = _animatorWrapper.Get()) w->SetTrigger(ANIM_EVENT_GO_TO_BRIGE);
}
void PieceRenderer::GoToDisappear() {
    if (AnimatorWrapper* w = _animatorWrapper.Get()) w->SetTrigger(ANIM_EVENT_DISAPPEAR);
}
void PieceRenderer::AutomergeBehavior() {
    if (AnimatorWrapper* w = _animatorWrapper.Get()) w->SetTrigger(ANIM_EVENT_GO_TO_AUTOMERGE);
}
void PieceRenderer::GoToIdle() {
    _isDeathHint = false;
    if (AnimatorWrapper* w = _animatorWrapper.Get()) w->SetTrigger(ANIM_EVENT_IDLE);
}
void PieceRenderer::GoToDeathHint() {
    // A trigger set on every call would be queued again while the hint is already playing; the
    // flag lets the first call through, and GoToIdle or Init rearms it.
    if (_isDeathHint) return;
    _isDeathHint = true;
    if (AnimatorWrapper* w = _animatorWrapper.Get()) w->SetTrigger(ANIM_EVENT_DEATH_HINT);
}
void PieceRenderer::PlayAnimation(int32_t animStateHash, IAnimationEventListener* listener) {
    if (AnimatorWrapper* w = _animatorWrapper.Get()) w->PlayAnimation(animStateHash, listener);
}

engine::GameObject* PieceRenderer::PlayParticle(ParticlesManager::EParticleType pieceParticleType) {
    ParticlesManager* manager = _particlesManager.Get();
    // Awake may have found no manager, so the lookup is repeated here and its result kept for
    // later calls.
    if (!manager) {
        _particlesManager = Ostrel::ServiceLocator::GetSystem<ParticlesManager>();
        manager = _particlesManager.Get();
    }
    if (!manager) {
        engine::Debug::LogWarning("PieceRenderer: no particles manager; the effect is skipped");
        return nullptr;
    }
    engine::Transform& own = GetTransform();
    const std::shared_ptr<engine::Material>& material = PieceMaterial();
    using Type = ParticlesManager::EParticleType;
    if (pieceParticleType == Type::DESTROY_PIECE || pieceParticleType == Type::REWARDED_COINS) {
        const bool destroy = pieceParticleType == Type::DESTROY_PIECE;
        // The destroy effect gets a position, so it does not depend on the ball's transform
        // afterwards. The coin effect gets the transform itself and a delay of 0, and the returned
        // object is what a caller passes to RemoveParticle to end it.
        engine::GameObject* fx =
            destroy ? manager->SpawnColorParticle(pieceParticleType, material, own.Position(), _particlesColor,
                                                  _particlesLogicColor, DESTROY_PARTICLE_DELAY)
                    : manager->SpawnColorParticle(pieceParticleType, material, &own, _particlesColor,
                                                  _particlesLogicColor, 0.0f);
        if (!fx) return nullptr;
        // World scale = this object's world scale (through the parent's, when the effect has one).
        engine::Transform& t = fx->GetTransform();
        const glm::vec3 target = own.LossyScale();
        const glm::vec3 parentScale = t.Parent() ? t.Parent()->LossyScale() : glm::vec3(1.0f);
        // Local scale is the wanted world scale divided by the parent's: a ball at 1.2 under a
        // parent at 2 gives 0.6, and without a parent it stays 1.2. The lower bound prevents a
        // division by zero when the parent is scaled to nothing.
        t.SetLocalScale(target / glm::max(parentScale, glm::vec3(1e-6f)));
        return fx;
    }
    // The spawned object is not handed out, so null here does not mean failure and the caller
    // cannot end this effect early.
    manager->SpawnColorParticle(pieceParticleType, material, own.Position(), _particlesColor, _particlesLogicColor,
                                OTHER_PARTICLE_DELAY);
    return nullptr;
}

void PieceRenderer::RemoveParticle(engine::GameObject* particle) {
    if (ParticlesManager* manager = _particlesManager.Get()) manager->RemoveParticle(particle, 0.0f);
}

void PieceRenderer::ResetRotation() {
    // Local rotation, so the mesh lines up with its parent again; RotateTo sets the world rotation
    // instead.
    if (engine::MeshFilter* mesh = _mesh.Get()) mesh->GetTransform().SetLocalRotation(engine::kNoRotation);
}

void PieceRenderer::RotateTo(const glm::quat& rotation) {
    if (engine::MeshFilter* mesh = _mesh.Get()) mesh->GetTransform().SetRotation(rotation);
}

void PieceRenderer::ActivateGreyScale(float posY) {
    // The switch and the height are separate properties: UpdateGreyScale alone moves the edge but
    // does not turn the effect on, and DeactivateGreayScale leaves the last height in place.
    MaterialInstance().SetFloat(GREY_SCALE_ENABLED_PROPERTY, 1.0f);
    UpdateGreyScale(posY);
}

void PieceRenderer::UpdateGreyScale(float posY) { MaterialInstance().SetFloat(GREY_SCALE_WORLD_POS_Y_PROPERTY, posY); }

void PieceRenderer::DeactivateGreayScale() { MaterialInstance().SetFloat(GREY_SCALE_ENABLED_PROPERTY, 0.0f); }

void PieceRenderer::SetColor(const glm::vec4& color) { MaterialInstance().SetColor(color); }

// Reads the shared material and so does not create an instance, unlike MaterialInstance.
const std::shared_ptr<engine::Material>& PieceRenderer::PieceMaterial() const {
    engine::MeshRenderer* renderer = _meshRenderer.Get();
    return renderer ? renderer->SharedMaterial() : kNoMaterial;
}

void PieceRenderer::SetMaterial(std::shared_ptr<engine::Material> material) {
    if (engine::MeshRenderer* renderer = _meshRenderer.Get()) renderer->SetSharedMaterial(std::move(material));
}

engine::Material& PieceRenderer::MaterialInstance() {
    engine::MeshRenderer* renderer = _meshRenderer.Get();
    if (!renderer) {
        // A template wired without a renderer is a programming fault; keep going on a scratch material.
        static engine::Material scratch(nullptr, "Scratch");
        engine::Debug::LogError("PieceRenderer: no mesh renderer wired on " + GetGameObject().Name());
        return scratch;
    }
    return renderer->GetMaterial();
}

glm::vec3 PieceRenderer::Scale() const { return GetTransform().LossyScale(); }

engine::GameObject* PieceRenderer::GetNumberObject() const {
    PieceNumbers* numbers = _pieceNumbers.Get();
    return numbers ? &numbers->GetGameObject() : nullptr;
}

glm::vec4 PieceRenderer::GetNumberColor() const {
    PieceNumbers* numbers = _pieceNumbers.Get();
    // White stands in when no number is wired, so callers need no null check.
    return numbers ? numbers->GetColor() : glm::vec4(1.0f);
}
void PieceRenderer::SetNumberColor(const glm::vec4& color) {
    if (PieceNumbers* numbers = _pieceNumbers.Get()) numbers->SetColor(color);
}
glm::vec4 PieceRenderer::GetOutlineColor() const {
    PieceNumbers* numbers = _pieceNumbers.Get();
    return numbers ? numbers->GetOutlineColor() : glm::vec4(1.0f);
}
void PieceRenderer::SetOutlineColor(const glm::vec4& color) {
    if (PieceNumbers* numbers = _pieceNumbers.Get()) numbers->SetOutlineColor(color);
}

}  // namespace Tierfall
