#include "game/board/PieceLimitRotationBehavior.h"

#include "game/board/PieceLogic.h"
#include "game/board/PiecePhysics.h"

namespace Tierfall {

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
    physics->FreezeRotation(!physics->IsVelocityBiggerThan(data.MinVelocityToRotate()));
}

}  // namespace Tierfall
