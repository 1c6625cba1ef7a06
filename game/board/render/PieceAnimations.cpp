#include "game/board/render/PieceAnimations.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "game/board/render/AnimatorWrapper.h"
#include "game/board/render/PieceRenderer.h"
#include "game/board/render/RotationHelper.h"

namespace Tierfall {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::AnimationTrack;
using ScaleKeys = std::vector<std::pair<float, glm::vec3>>;

void AnimatorWrapperStateMachineBehavior::OnStateExit(engine::Animator& animator,
                                                      const engine::AnimatorStateInfo& state) {
    if (auto* wrapper = animator.GetComponent<AnimatorWrapper>()) wrapper->OnAnimationEnd(state.shortNameHash);
}

SetLengthStateMachineBehavior::SetLengthStateMachineBehavior(std::function<float()> desiredLength)
    : _desiredLengthSource(std::move(desiredLength)) {}

void SetLengthStateMachineBehavior::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) {
    if (_desiredLengthSource) _desiredAnimLength = _desiredLengthSource();
    // A length of 0 or less cannot be played "in that time"; the clip then runs at its own speed.
    const float multiplier = _desiredAnimLength > 0.0f && state.length > 0.0f ? state.length / _desiredAnimLength : 1.0f;
    animator.SetFloat(SPEED_MULTIPLIER_PARAM, multiplier);
}

namespace {

glm::vec3 S(float s) { return glm::vec3(s); }

// Clips animate the "Renderer" object ("") and its "Mesh" child; scale 1 is the template's own size.
std::shared_ptr<AnimationClip> Clip(const char* name, float length, bool loop, const ScaleKeys& scale,
                                    float deathHint = 0.0f, bool setDeathHint = false) {
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    clip->AddTrack(AnimationTrack::Vector("", AnimatedProperty::LocalScale, scale));
    if (setDeathHint) clip->AddTrack(AnimationTrack::Float("Mesh", "material._DeathHint", AnimationCurve::Constant(deathHint)));
    return clip;
}

PieceAnimationTimes& SharedTimes() {
    static PieceAnimationTimes times;
    return times;
}

}  // namespace

std::shared_ptr<engine::AnimatorController> PieceAnimations::BuildController(const PieceAnimationTimes& times) {
    auto c = std::make_shared<engine::AnimatorController>("Piece");
    const char* triggers[] = {PieceRenderer::ANIM_EVENT_SPAWN,        PieceRenderer::ANIM_EVENT_IDLE,
                              PieceRenderer::ANIM_EVENT_DISAPPEAR,    PieceRenderer::ANIM_EVENT_DEATH_HINT,
                              PieceRenderer::ANIM_EVENT_GO_TO_END_LEVEL, PieceRenderer::ANIM_EVENT_GO_TO_INTRO_LEVEL,
                              PieceRenderer::ANIM_EVENT_GO_TO_BRIGE,  PieceRenderer::ANIM_EVENT_GO_TO_AUTOMERGE};
    for (const char* t : triggers) c->AddParameter(t, engine::AnimatorParameterType::Trigger);
    c->AddParameter(SetLengthStateMachineBehavior::SPEED_MULTIPLIER_PARAM, engine::AnimatorParameterType::Float, 1.0f);

    // Resting: the template's size, no hint glow.
    c->AddState(STATE_IDLE, Clip("Idle", 0.05f, false, {{0.0f, S(1.0f)}, {0.05f, S(1.0f)}}, 0.0f, true));
    // Pops into the shooter with a small overshoot.
    c->AddState(STATE_SPAWN, Clip("Spawn", 0.28f, false,
                                  {{0.0f, S(0.0f)}, {0.12f, S(0.85f)}, {0.18f, S(1.12f)}, {0.23f, S(0.97f)},
                                   {0.28f, S(1.0f)}}));
    // A short swell, then shrinks away in the 0.4 s an ordinary ball takes to disappear.
    c->AddState(STATE_DISAPPEAR, Clip("Disappear", 0.4f, false,
                                      {{0.0f, S(1.0f)}, {0.08f, S(1.15f)}, {0.25f, S(0.6f)}, {0.4f, S(0.0f)}}));
    // Pulses and glows red while the ball sits in the dead area.
    {
        auto clip = std::make_shared<AnimationClip>("DeathHint", 0.6f, true);
        clip->AddTrack(AnimationTrack::Vector("", AnimatedProperty::LocalScale,
                                              {{0.0f, S(1.0f)}, {0.3f, S(1.08f)}, {0.6f, S(1.0f)}}));
        clip->AddTrack(AnimationTrack::Float("Mesh", "material._DeathHint",
                                             AnimationCurve::Polyline({{0.0f, 0.0f}, {0.3f, 1.0f}, {0.6f, 0.0f}})));
        c->AddState(STATE_DEATH_HINT, clip);
    }
    // The winning ball swells as it flies to the target, and stays so.
    c->AddState(STATE_GO_TO_END_LEVEL, Clip("GoToEndLevel", 0.35f, false,
                                            {{0.0f, S(1.0f)}, {0.2f, S(1.3f)}, {0.35f, S(1.2f)}}));
    // The next level's target ball grows in.
    c->AddState(STATE_GO_TO_INTRO_LEVEL, Clip("GoToIntroLevel", 0.4f, false,
                                              {{0.0f, S(0.0f)}, {0.25f, S(1.1f)}, {0.4f, S(1.0f)}}));
    // A squash as the floor opens under the ball.
    c->AddState(STATE_GO_TO_BRIDGE, Clip("GoToBridge", 0.4f, false,
                                         {{0.0f, S(1.0f)}, {0.1f, {1.12f, 0.88f, 1.0f}}, {0.22f, {0.94f, 1.06f, 1.0f}},
                                          {0.32f, {1.03f, 0.97f, 1.0f}}, {0.4f, S(1.0f)}}));
    // Chosen by the auto-merge booster: a quick heartbeat.
    c->AddState(STATE_AUTOMERGE, Clip("Automerge", 0.4f, true, {{0.0f, S(1.0f)}, {0.12f, S(1.12f)}, {0.4f, S(1.0f)}}));
    // Drawn together: shrinks a little as it is pulled in (played in the merge configuration's time).
    c->AddState(STATE_BEFORE_MERGE, Clip("BeforeMerge", 0.3f, false, {{0.0f, S(1.0f)}, {0.3f, S(0.88f)}}));
    // The merged ball's entrance: a pop and a full spin, with the merge's three markers.
    {
        auto clip = std::make_shared<AnimationClip>("AfterMerge", 0.3f, false);
        clip->AddTrack(AnimationTrack::Vector("", AnimatedProperty::LocalScale,
                                              {{0.0f, S(1.0f)}, {0.1f, S(1.18f)}, {0.2f, S(0.96f)}, {0.3f, S(1.0f)}}));
        clip->AddTrack(AnimationTrack::Float(
            "", RotationHelper::ROTATION_ANGLE_PROPERTY,
            AnimationCurve::Polyline({{0.0f, 0.0f}, {0.08f, 170.0f}, {0.16f, 290.0f}, {0.24f, 350.0f}, {0.27f, 360.0f}})));
        clip->AddEvent(0.02f, EVENT_LAUNCH_EXPLOSION);
        clip->AddEvent(0.15f, EVENT_ALLOW_MERGE);
        clip->AddEvent(0.27f, EVENT_ROTATION_FINISH);
        c->AddState(STATE_AFTER_MERGE, clip);
    }
    c->State(c->FindState(STATE_BEFORE_MERGE)).speedParameter = SetLengthStateMachineBehavior::SPEED_MULTIPLIER_PARAM;
    c->State(c->FindState(STATE_AFTER_MERGE)).speedParameter = SetLengthStateMachineBehavior::SPEED_MULTIPLIER_PARAM;
    c->SetDefaultState(STATE_IDLE);

    // Any trigger reaches its state from anywhere, also from that state itself: a trigger never stays set
    // to fire later at an unrelated moment.
    const std::pair<const char*, const char*> byTrigger[] = {
        {PieceRenderer::ANIM_EVENT_SPAWN, STATE_SPAWN},
        {PieceRenderer::ANIM_EVENT_IDLE, STATE_IDLE},
        {PieceRenderer::ANIM_EVENT_DISAPPEAR, STATE_DISAPPEAR},
        {PieceRenderer::ANIM_EVENT_DEATH_HINT, STATE_DEATH_HINT},
        {PieceRenderer::ANIM_EVENT_GO_TO_END_LEVEL, STATE_GO_TO_END_LEVEL},
        {PieceRenderer::ANIM_EVENT_GO_TO_INTRO_LEVEL, STATE_GO_TO_INTRO_LEVEL},
        {PieceRenderer::ANIM_EVENT_GO_TO_BRIGE, STATE_GO_TO_BRIDGE},
        {PieceRenderer::ANIM_EVENT_GO_TO_AUTOMERGE, STATE_AUTOMERGE},
    };
    for (const auto& [trigger, state] : byTrigger)
        c->AddAnyStateTransition(state, {engine::IfTrigger(trigger)}).canTransitionToSelf = true;
    for (const char* state : {STATE_SPAWN, STATE_GO_TO_INTRO_LEVEL, STATE_GO_TO_BRIDGE, STATE_AFTER_MERGE}) {
        engine::AnimatorTransition& back = c->AddTransition(state, STATE_IDLE);
        back.hasExitTime = true;
        back.exitTime = 1.0f;
    }

    // Every state reports its end to the wrapper; the two merge states also play in the configured time.
    for (const engine::AnimatorState& state : c->States()) {
        if (state.name == STATE_BEFORE_MERGE)
            c->AddBehaviour(state.name, std::make_shared<BeforeMergeAnimBehavior>(times.beforeMergeTime));
        else if (state.name == STATE_AFTER_MERGE)
            c->AddBehaviour(state.name, std::make_shared<AfterMergeAnimBehavior>(times.afterMergeTime));
        else
            c->AddBehaviour(state.name, std::make_shared<AnimatorWrapperStateMachineBehavior>());
    }
    return c;
}

const std::shared_ptr<engine::AnimatorController>& PieceAnimations::SharedController() {
    static const std::shared_ptr<engine::AnimatorController> controller = [] {
        PieceAnimationTimes times;
        times.beforeMergeTime = [] { return SharedTimes().beforeMergeTime ? SharedTimes().beforeMergeTime() : 0.15f; };
        times.afterMergeTime = [] { return SharedTimes().afterMergeTime ? SharedTimes().afterMergeTime() : 0.15f; };
        return BuildController(times);
    }();
    return controller;
}

void PieceAnimations::SetSharedTimes(const PieceAnimationTimes& times) { SharedTimes() = times; }

}  // namespace Tierfall
