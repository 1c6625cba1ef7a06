// The ball's visual component: mesh, colours, the animation triggers of the ball's life, its particles and the
// grey-scale of a lost level, all on the ball's own material instance.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/Gradient.h"
#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/base/PieceValue.h"
#include "game/board/render/AnimatorWrapper.h"
#include "game/board/render/PieceNumbers.h"
#include "game/feedback/ParticlesManager.h"

namespace engine {
class GameObject;
class Material;
class Texture;
}  // namespace engine

namespace Tierfall {

class PieceRenderData;

class PieceRenderer : public engine::Component {
public:
    static constexpr const char* ANIM_EVENT_GO_TO_BRIGE = "goToBridge";  // spelled so
    static constexpr const char* ANIM_EVENT_GO_TO_END_LEVEL = "goToEndLevel";
    static constexpr const char* ANIM_EVENT_GO_TO_AUTOMERGE = "automerge";
    static constexpr const char* ANIM_EVENT_GO_TO_INTRO_LEVEL = "goToIntroLevel";
    static constexpr const char* ANIM_EVENT_DISAPPEAR = "disappear";
    static constexpr const char* ANIM_EVENT_SPAWN = "spawn";
    static constexpr const char* ANIM_EVENT_IDLE = "idle";
    static constexpr const char* ANIM_EVENT_DEATH_HINT = "deathHint";

    // Material properties of the ball shader.
    static constexpr const char* NUMBER_TEX_PROPERTY = "_NumberTex";
    static constexpr const char* GREY_SCALE_ENABLED_PROPERTY = "_GreyScaleEnabled";
    static constexpr const char* GREY_SCALE_WORLD_POS_Y_PROPERTY = "_GreyScaleWorldPosY";

    // Remove delays of PlayParticle.
    static constexpr float DESTROY_PARTICLE_DELAY = 3.0f;
    static constexpr float OTHER_PARTICLE_DELAY = 5.0f;

    PieceRenderer() = default;
    PieceRenderer(const PieceRenderer& other) = default;

    /// Takes the animator wrapper on the same object and the particles manager from the services.
    void Awake() override;

    /// Activates this object and the number's, sets the number's text and colours, clears the death hint and
    /// resets the mesh rotation.
    void Init(const PieceValue& pieceValue);
    /// Shared material, particle colours and number colours of a value.
    void SetRenderdata(const PieceRenderData& data);
    /// Prints the texture on the ball (own material instance) and switches the number's text object off.
    void SetNumberTexture(std::shared_ptr<engine::Texture> numberTexture);

    // Animation triggers.
    void InShooter();
    void GoToEndLevel();
    void GoToIntroLevel();
    void GoToBridge();
    void GoToDisappear();
    void AutomergeBehavior();
    void GoToIdle();
    /// Once until the next GoToIdle.
    void GoToDeathHint();
    void PlayAnimation(int32_t animStateHash, IAnimationEventListener* listener = nullptr);

    /// DESTROY_PIECE: at the ball, scaled to it, removed after 3 s. REWARDED_COINS: under this object, scaled,
    /// kept. Others: at the ball, removed after 5 s, returns null. Null too when no effect could be spawned.
    engine::GameObject* PlayParticle(ParticlesManager::EParticleType pieceParticleType);
    void RemoveParticle(engine::GameObject* particle);

    void ResetRotation();
    void RotateTo(const glm::quat& rotation);

    // Grey scale of a lost level: the ball turns grey below the world height posY.
    void ActivateGreyScale(float posY);
    void UpdateGreyScale(float posY);
    void DeactivateGreayScale();  // spelled so

    /// Colour of the ball's own material instance.
    void SetColor(const glm::vec4& color);

    // Accessors.
    /// The shared material (the value's look); null before SetRenderdata.
    const std::shared_ptr<engine::Material>& PieceMaterial() const;
    const std::shared_ptr<engine::Material>& GetMaterial() const { return PieceMaterial(); }
    void SetMaterial(std::shared_ptr<engine::Material> material);
    /// The renderer's own material instance (made on first use).
    engine::Material& MaterialInstance();
    glm::vec3 Scale() const;
    engine::MeshFilter* Mesh() const { return _mesh.Get(); }
    engine::MeshRenderer* GetMeshRenderer() const { return _meshRenderer.Get(); }
    PieceNumbers* GetPieceNumbers() const { return _pieceNumbers.Get(); }
    AnimatorWrapper* GetAnimatorWrapper() const { return _animatorWrapper.Get(); }
    bool IsDeathHint() const { return _isDeathHint; }
    engine::GameObject* GetNumberObject() const;
    glm::vec4 GetNumberColor() const;
    void SetNumberColor(const glm::vec4& color);
    glm::vec4 GetOutlineColor() const;
    void SetOutlineColor(const glm::vec4& color);
    void SetOutlineLogicColor(const glm::vec4& color) { SetOutlineColor(color); }
    const glm::vec4& GetParticlesColor() const { return _particlesColor; }
    void SetParticlesColor(const glm::vec4& color) { _particlesColor = color; }
    const glm::vec4& GetParticlesLogicColor() const { return _particlesLogicColor; }
    void SetParticlesLogicColor(const glm::vec4& color) { _particlesLogicColor = color; }
    const engine::Gradient& GetAimingLineGradientColor() const { return _aimingLineGradientColor; }
    void SetAimingLineGradientColor(const engine::Gradient& gradient) { _aimingLineGradientColor = gradient; }

    // Wiring (set by the template factory, remapped by Instantiate).
    engine::ObjRef<engine::MeshFilter> _mesh;
    engine::ObjRef<engine::MeshRenderer> _meshRenderer;
    engine::ObjRef<PieceNumbers> _pieceNumbers;
    engine::Gradient _aimingLineGradientColor;
    glm::vec4 _particlesColor{1.0f};

private:
    engine::ObjRef<AnimatorWrapper> _animatorWrapper;
    glm::vec4 _particlesLogicColor{1.0f};
    engine::ObjRef<ParticlesManager> _particlesManager;
    bool _isDeathHint = false;
};

}  // namespace Tierfall
