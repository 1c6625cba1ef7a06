/*
 * Keeps a ball's turn inside per-axis limits in three ways. WithinLimits splits a rotation into
 * the joint's angles, clamps each and puts them together again. Refresh writes the same limits to
 * the joint, and runs at initialisation, so the joint should be set before then or Refresh called
 * again. OnUpdate freezes or frees the turning of an idle ball by its speed.
 */
#include "game/board/PieceLimitRotationBehavior.h"

#include <algorithm>
#include <cmath>

#include "game/board/PieceLogic.h"
#include "game/board/PiecePhysics.h"

namespace Tierfall {

namespace {

// The joint's middle axis cannot reach a quarter turn.
constexpr float kMaxMiddleAngle = 89.9f;

// The angle is in radians but the limit in degrees: with a limit of 30 the bound is about 0.524,
// so 1.0 comes back as 0.524. A limit that is not finite counts as 0.
float Clamped(float radians, const LimitRotationComponent& limit, float maxDegrees) {
    const float degrees = std::isfinite(limit.angle) ? std::min(std::fabs(limit.angle), maxDegrees) : 0.0f;
    const float bound = glm::radians(degrees);
    return std::clamp(radians, -bound, bound);
}

}  // namespace

glm::quat PieceLimitRotationBehavior::WithinLimits(const glm::quat& rotation, const LimitRotationPieceData& limits) {
    // Angles of R = Rz(z) Ry(y) Rx(x), the way the joint measures them (m is column-major: m[column][row]).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Rounding can push the matrix entry slightly past 1, where asin would give NaN.
    const float sinY = std::clamp(-m[0][2], -1.0f, 1.0f);
    float x, z;
    if (std::fabs(sinY) < 0.9999f) {
        x = std::atan2(m[1][2], m[2][2]);
        z = std::atan2(m[0][1], m[0][0]);
    } else {
        // Near a quarter turn of y (past about 89.2 degrees) x and z turn about the same line and
        // cannot be told apart, so z is set to 0 and x takes the whole turn.
        x = std::atan2(-m[2][1], m[1][1]);
        z = 0.0f;
    }
    const float y = std::asin(sinY);
    // Multiplied in the order the angles were taken out; another order would change even a turn
    // that is within the limits.
    return glm::angleAxis(Clamped(z, limits.LimitZ(), 180.0f), glm::vec3(0, 0, 1)) *
           glm::angleAxis(Clamped(y, limits.LimitY(), kMaxMiddleAngle), glm::vec3(0, 1, 0)) *
           glm::angleAxis(Clamped(x, limits.LimitX(), 180.0f), glm::vec3(1, 0, 0));
}

glm::quat PieceLimitRotationBehavior::WithinLimits(const glm::quat& rotation) const {
    const PiecePhysics* physics = GetPiecePhysics();
    return physics ? WithinLimits(rotation, physics->GetLimitRotationData()) : rotation;
}

void PieceLimitRotationBehavior::Refresh() {
    engine::ConfigurableJoint* joint = _joint.Get();
    PiecePhysics* physics = GetPiecePhysics();
    if (!IsActive() || !joint || !physics) return;
    const LimitRotationPieceData& data = physics->GetLimitRotationData();
    using Motion = engine::ConfigurableJointMotion;

    const LimitRotationComponent& x = data.LimitX();
    if (x.angle == 0.0f) {
        joint->SetAngularXMotion(Motion::Locked);
    } else {
        joint->SetAngularXMotion(Motion::Limited);
        // X has a separate limit for each side, so an angle of 20 is written as -20 and 20; Y and
        // Z take one value.
        joint->SetLowAngularXLimit({-x.angle, x.bounciness});
        joint->SetHighAngularXLimit({x.angle, x.bounciness});
    }
    const LimitRotationComponent& y = data.LimitY();
    if (y.angle == 0.0f) {
        joint->SetAngularYMotion(Motion::Locked);
    } else {
        joint->SetAngularYMotion(Motion::Limited);
        joint->SetAngularYLimit({y.angle, y.bounciness});
    }
    const LimitRotationComponent& z = data.LimitZ();
    if (z.angle == 0.0f) {
        joint->SetAngularZMotion(Motion::Locked);
    } else {
        joint->SetAngularZMotion(Motion::Limited);
        joint->SetAngularZLimit({z.angle, z.bounciness});
    }
}

void PieceLimitRotationBehavior::OnUpdate() {
    PiecePhysics* physics = GetPiecePhysics();
    const PieceLogic* logic = GetPieceLogic();
    if (!physics || !logic || !logic->IsIdle() || !physics->MinVelocityForRotation()) return;
    const LimitRotationPieceData& data = physics->GetLimitRotationData();
    if (!data.ActivateVelocityToRotate()) return;
    // Runs on each update, so the freeze follows the speed: with a minimum of 0.5, a ball at 0.3
    // is frozen and one at 0.5 turns again.
    physics->FreezeRotation(!physics->IsVelocityBiggerThan(data.MinVelocityToRotate()));
}

}  // namespace Tierfall
