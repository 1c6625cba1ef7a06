// A ball's merge part: the magnet that finds an equal partner, the pull towards the merge point, and the
// merged ball's entrance (spin, grow, effects) after which it may merge again.
#pragma once

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/ObjRef.h"
#include "engine/core/Routine.h"
#include "game/base/PieceValue.h"
#include "game/board/PieceBehavior.h"
#include "game/board/render/AnimatorWrapper.h"
#include "game/data/ChainReactionData.h"

namespace engine {
class ImpulseSource;
}

namespace Tierfall {

class MergePieceData;
class ParticlesManager;
class Piece;
class RotationHelper;

class PieceMergeBehavior final : public PieceBehavior, public IAnimationEventListener {
public:
    static constexpr const char* ANIM_MERGE_BEFORE = "BeforeMerge";
    static constexpr const char* ANIM_MERGE_AFTER = "AfterMerge";
    static constexpr const char* ANIM_EVENT_LAUNCH_EXPLOSION = "launch_explosion";
    static constexpr const char* ANIM_EVENT_ALLOW_MERGE = "launch_allow_merge";
    static constexpr const char* ANIM_EVENT_ROTATION_FINISH = "rotation_finish";
    // Added to the magnet of the sphere search, so that balls resting against each other always meet.
    static constexpr float SPHERE_SEARCH_MARGIN = 0.02f;
    // Seconds the merged ball waits at its starting size before it grows.
    static constexpr float GROW_DELAY = 0.1f;
    // Most colliders one search looks at; a magnet never reaches more balls than this.
    static constexpr int MAX_MAGNET_HITS = 32;

    enum class MergeStates : int32_t { IDLE = 0, BEFORE_MERGE = 1, AFTER_MERGE_ROTATION = 2, AFTER_MERGE_FINISHING = 3 };
    enum class MagnetShape : int32_t { Sphere = 0, Box = 1 };

    PieceMergeBehavior() = default;
    // Copies (pool instances) keep the template's wiring and settings, never a merge in progress.
    PieceMergeBehavior(const PieceMergeBehavior& other);

    // Template wiring and settings.
    void SetRotationHelper(RotationHelper* rotationHelper);
    void SetMagnetOverride(bool overrideMagnet, float magnetSize);
    void SetMagnetShape(MagnetShape shape) { _magnetShape = shape; }
    MagnetShape GetMagnetShape() const { return _magnetShape; }

    /// The ball's value; the empty value while the ball has no logic.
    PieceValue GetPieceValue() const;
    glm::vec3 Position() const;
    Piece* GetPiece() const;

    /// Places the magnet on the collider's centre and sets its radius: bounding radius + magnetSize.
    void SetSize(float magnetSize);
    float MagnetRadius() const { return _magnetRadius; }
    bool IsMagnetActive() const { return _active; }
    MergeStates MergeState() const { return _mergeState; }

    /// Free (IDLE or shot and still flying) and of this value, or either value is the empty one.
    bool CanMergeWith(const PieceValue& pieceValue) const;
    bool CanMergeWith(const PieceMergeBehavior* otherPiece) const;
    /// Magnet on and IDLE or shot and still flying: the ball may look for a partner and be taken as one.
    bool IsFreeToMerge() const;
    /// How far from Position() the search can find a collider: the magnet's radius, to the corner for a box.
    float SearchReach() const;
    /// Looks for a partner around the ball and keeps the first valid one.
    void CheckMerge();
    /// CheckMerge, then the partner if the pair can still merge; the kept partner is forgotten either way.
    Piece* ConsumeMerge();
    /// Pulls the ball to mergePos/mergeRotation over timeToMerge seconds, out of play.
    void Merge(const glm::vec3& mergePos, const glm::quat& mergeRotation, float timeToMerge,
               const engine::AnimationCurve& animationCurve);
    /// The merged ball's entrance: spin about rotationDir, grow to targetScale, the step's effects.
    void PerformAfterMerge(const glm::vec3& rotationDir, const glm::vec3& targetScale,
                           const ChainReactionData& chainReactionData);
    /// What the two balls merge into (the next value of piece0's).
    virtual PieceValue GetMergedPiece(const Piece& piece0, const Piece& piece1) const;

    void OnAnimationEvent(int32_t animStateHash, std::string_view eventName) override;
    void OnAnimationEnd(int32_t stateNameHash) override;

protected:
    void OnInit() override;
    void OnPieceStateChanged() override;

private:
    // ACTING on the merging layer, still and without collider.
    void EnterMergeState();
    void LaunchExplosion();
    engine::Routine ApproachRoutine(glm::vec3 mergePos, glm::quat mergeRotation, float timeToMerge,
                                    engine::AnimationCurve curve);
    engine::Routine SpinRoutine(glm::vec3 rotationDir);
    engine::Routine GrowRoutine(glm::vec3 targetScale);

    engine::ObjRef<RotationHelper> _rotationHelper;
    bool _overrideMagnet = false;
    float _magnetSize = 0.3f;
    MagnetShape _magnetShape = MagnetShape::Sphere;
    MergeStates _mergeState = MergeStates::IDLE;
    engine::ObjRef<Piece> _pieceToMerge;
    engine::ObjRef<PieceMergeBehavior> _pieceToMergeBehavior;
    engine::ObjRef<ParticlesManager> _particlesManager;
    engine::ObjRef<engine::ImpulseSource> _cameraImpulseSource;
    ChainReactionData _chainReactionData;
    float _magnetRadius = 0.0f;
    bool _active = true;
};

}  // namespace Tierfall
