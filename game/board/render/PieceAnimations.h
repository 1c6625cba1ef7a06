// The ball's animator controller: its clips, the triggers that reach them and the state behaviours that time
// the merge states and report state ends to the animator wrapper.
#pragma once

#include <functional>
#include <memory>

#include "engine/anim/AnimatorController.h"

namespace Tierfall {

// Tells the animator wrapper on the animator's object that the state was left.
class AnimatorWrapperStateMachineBehavior : public engine::StateMachineBehaviour {
public:
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};

// Plays its state in a configured time: "speedMultiplier" = clip length / desired length at entry.
class SetLengthStateMachineBehavior : public AnimatorWrapperStateMachineBehavior {
public:
    static constexpr const char* SPEED_MULTIPLIER_PARAM = "speedMultiplier";
    /// `desiredLength` is asked at every entry, so a changed configuration takes effect at the next merge.
    explicit SetLengthStateMachineBehavior(std::function<float()> desiredLength);
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    float DesiredAnimLength() const { return _desiredAnimLength; }

private:
    std::function<float()> _desiredLengthSource;
    float _desiredAnimLength = 0.15f;
};

class BeforeMergeAnimBehavior final : public SetLengthStateMachineBehavior {
public:
    using SetLengthStateMachineBehavior::SetLengthStateMachineBehavior;
};
class AfterMergeAnimBehavior final : public SetLengthStateMachineBehavior {
public:
    using SetLengthStateMachineBehavior::SetLengthStateMachineBehavior;
};

struct PieceAnimationTimes {
    std::function<float()> beforeMergeTime = [] { return 0.15f; };
    std::function<float()> afterMergeTime = [] { return 0.15f; };
};

class PieceAnimations {
public:
    // State names (also the names PlayAnimation hashes).
    static constexpr const char* STATE_IDLE = "Idle";
    static constexpr const char* STATE_SPAWN = "Spawn";
    static constexpr const char* STATE_DISAPPEAR = "Disappear";
    static constexpr const char* STATE_DEATH_HINT = "DeathHint";
    static constexpr const char* STATE_GO_TO_END_LEVEL = "GoToEndLevel";
    static constexpr const char* STATE_GO_TO_INTRO_LEVEL = "GoToIntroLevel";
    static constexpr const char* STATE_GO_TO_BRIDGE = "GoToBridge";
    static constexpr const char* STATE_AUTOMERGE = "Automerge";
    static constexpr const char* STATE_BEFORE_MERGE = "BeforeMerge";
    static constexpr const char* STATE_AFTER_MERGE = "AfterMerge";
    // Events of the "AfterMerge" clip, in the order they fire.
    static constexpr const char* EVENT_LAUNCH_EXPLOSION = "launch_explosion";
    static constexpr const char* EVENT_ALLOW_MERGE = "launch_allow_merge";
    static constexpr const char* EVENT_ROTATION_FINISH = "rotation_finish";

    /// Builds the controller; one instance serves every ball of every skin.
    static std::shared_ptr<engine::AnimatorController> BuildController(const PieceAnimationTimes& times = {});
    /// The process-wide controller that the ball templates share.
    static const std::shared_ptr<engine::AnimatorController>& SharedController();
    /// Where the shared controller reads "BeforeMerge" and "AfterMerge" lengths (the merge configuration).
    static void SetSharedTimes(const PieceAnimationTimes& times);
};

}  // namespace Tierfall
