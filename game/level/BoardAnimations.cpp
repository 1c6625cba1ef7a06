/*
 * Builds two trigger-driven state machines that move a mirrored pair of children, one pair by
 * turning, the other by sliding. Pair makes each clip from the left half's values and negates them
 * for the right half. The resting states use zero-length clips that hold a pose, and the moving
 * states run between those same poses, so a finished move hands over without a jump. The clips
 * find the halves by child name, so the animated object must have children with the names declared
 * in BoardAnimations.
 */
#include "game/level/BoardAnimations.h"

#include <glm/vec3.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace Tierfall {

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationTrack;
using engine::AnimatorParameterType;

// A clip that moves the two halves from one pose to another (a zero length holds the end pose).
std::shared_ptr<const AnimationClip> Pair(const char* name, float seconds, AnimatedProperty property,
                                          const char* left, const char* right, float fromLeft, float toLeft,
                                          bool rotation) {
    auto clip = std::make_shared<AnimationClip>(name, seconds, false);
    // A rotation value turns about z, in degrees; a position value shifts along x.
    auto pose = [&](float value) { return rotation ? glm::vec3(0.0f, 0.0f, value) : glm::vec3(value, 0.0f, 0.0f); };
    // At zero length both keys fall on time 0, so both carry the end pose and it does not matter
    // which one is read.
    const float start = seconds > 0.0f ? fromLeft : toLeft;
    clip->AddTrack(AnimationTrack::Vector(left, property, {{0.0f, pose(start)}, {seconds, pose(toLeft)}}));
    clip->AddTrack(AnimationTrack::Vector(right, property, {{0.0f, pose(-start)}, {seconds, pose(-toLeft)}}));
    return clip;
}

}  // namespace

// With holeHalfWidth 0.95 the left half's centre is at -0.475 when closed, spanning -0.95 to 0,
// and at -1.425 when open, spanning -1.9 to -0.95.
float BoardAnimations::LidX(const BoardAnimationShape& shape, bool closed) {
    // Each half is holeHalfWidth wide: closed it covers its side of the hole, open it hides beside it.
    return closed ? -shape.holeHalfWidth * 0.5f : -shape.holeHalfWidth * 1.5f;
}

std::shared_ptr<const engine::AnimatorController> BoardAnimations::Bridge(const BoardAnimationShape& shape) {
    auto controller = std::make_shared<engine::AnimatorController>("Bridge");
    controller->AddParameter("open", AnimatorParameterType::Trigger);
    controller->AddParameter("close", AnimatorParameterType::Trigger);
    controller->AddParameter("closeInmediatly", AnimatorParameterType::Trigger);
    // The left flap swings down clockwise about its outer hinge, the right one the other way.
    const float open = -shape.bridgeOpenDegrees;
    const auto rot = AnimatedProperty::LocalRotation;
    controller->AddState("Opened", Pair("Opened", 0.0f, rot, BRIDGE_LEFT, BRIDGE_RIGHT, open, open, true));
    controller->AddState("Closing", Pair("Closing", shape.bridgeSeconds, rot, BRIDGE_LEFT, BRIDGE_RIGHT, open, 0.0f, true));
    controller->AddState("Closed", Pair("Closed", 0.0f, rot, BRIDGE_LEFT, BRIDGE_RIGHT, 0.0f, 0.0f, true));
    controller->AddState("Opening", Pair("Opening", shape.bridgeSeconds, rot, BRIDGE_LEFT, BRIDGE_RIGHT, 0.0f, open, true));
    controller->SetDefaultState("Opened");
    // This works from any state, so it also cuts a swing short and skips the rest of the motion.
    controller->AddAnyStateTransition("Closed", {engine::IfTrigger("closeInmediatly")});
    controller->AddTransition("Opened", "Closing", {engine::IfTrigger("close")});
    // A swing can be turned round before it ends: close is answered during Opening, and open
    // during Closing.
    controller->AddTransition("Opening", "Closing", {engine::IfTrigger("close")});
    controller->AddTransition("Closed", "Opening", {engine::IfTrigger("open")});
    controller->AddTransition("Closing", "Opening", {engine::IfTrigger("open")});
    // No trigger is asked for here; the exit time alone leads on to the resting state once the
    // clip has played.
    auto& closing = controller->AddTransition("Closing", "Closed");
    closing.hasExitTime = true;
    auto& opening = controller->AddTransition("Opening", "Opened");
    opening.hasExitTime = true;
    return controller;
}

std::shared_ptr<const engine::AnimatorController> BoardAnimations::TopHole(const BoardAnimationShape& shape) {
    auto controller = std::make_shared<engine::AnimatorController>("TopHole");
    // The lid only closes: there is no open trigger and no transition back to Open.
    controller->AddParameter("close", AnimatorParameterType::Trigger);
    controller->AddParameter("closeInmediatly", AnimatorParameterType::Trigger);
    const float open = LidX(shape, false), closed = LidX(shape, true);
    const auto pos = AnimatedProperty::LocalPosition;
    controller->AddState("Open", Pair("Open", 0.0f, pos, LID_LEFT, LID_RIGHT, open, open, false));
    controller->AddState("Closing", Pair("Closing", shape.lidSeconds, pos, LID_LEFT, LID_RIGHT, open, closed, false));
    controller->AddState("Closed", Pair("Closed", 0.0f, pos, LID_LEFT, LID_RIGHT, closed, closed, false));
    controller->SetDefaultState("Open");
    controller->AddAnyStateTransition("Closed", {engine::IfTrigger("closeInmediatly")});
    controller->AddTransition("Open", "Closing", {engine::IfTrigger("close")});
    auto& closing = controller->AddTransition("Closing", "Closed");
    closing.hasExitTime = true;
    return controller;
}

}  // namespace Tierfall
