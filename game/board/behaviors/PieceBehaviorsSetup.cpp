#include "game/board/behaviors/PieceBehaviorsSetup.h"

#include "engine/core/GameObject.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/render/TrailRenderer.h"
#include "engine/vcam/ImpulseSource.h"
#include "game/board/Piece.h"
#include "game/board/PieceBehaviors.h"
#include "game/board/PieceLimitRotationBehavior.h"
#include "game/board/PiecesManager.h"
#include "game/board/behaviors/PieceCoinsRewardedBehavior.h"
#include "game/board/behaviors/PieceHapticCollisionBehavior.h"
#include "game/board/behaviors/PieceSleepAlertBehavior.h"
#include "game/board/behaviors/PieceTrailBehavior.h"
#include "game/board/merge/PieceMergeBehavior.h"

namespace Tierfall {

void PieceBehaviorsSetup::AddBehaviors(Piece& templatePiece, RotationHelper* rotationHelper) {
    engine::GameObject& object = templatePiece.GetGameObject();
    PieceBehaviors* behaviors = templatePiece.GetPieceBehaviors();
    if (!behaviors) return;

    object.AddComponent<engine::ImpulseSource>();
    auto* merge = object.AddComponent<PieceMergeBehavior>();
    merge->SetRotationHelper(rotationHelper);

    // White keys: the trail takes the ball's own colour when it is switched on.
    auto* trailRenderer = object.AddComponent<engine::TrailRenderer>();
    trailRenderer->SetTime(0.25f);
    trailRenderer->SetMinVertexDistance(0.05f);
    trailRenderer->SetWidth(0.8f, 0.0f);
    trailRenderer->SetColorGradient(engine::Gradient::Linear({1.0f, 1.0f, 1.0f, 0.6f}, {1.0f, 1.0f, 1.0f, 0.0f}));
    trailRenderer->SetEmitting(false);
    auto* trail = object.AddComponent<PieceTrailBehavior>();
    trail->SetTrailRenderer(trailRenderer);

    auto* haptic = object.AddComponent<PieceHapticCollisionBehavior>();
    auto* sleepAlert = object.AddComponent<PieceSleepAlertBehavior>();

    // The number stays readable: the joint keeps the ball within the configured tilt of upright (set up
    // from the game data when the ball is initialised). A pooled ball is spawned unturned, so that is the
    // joint's rest.
    auto* joint = object.AddComponent<engine::ConfigurableJoint>();
    auto* limitRotation = object.AddComponent<PieceLimitRotationBehavior>();
    limitRotation->SetJoint(joint);

    behaviors->AddTemplateBehavior(merge);
    behaviors->AddTemplateBehavior(trail);
    behaviors->AddTemplateBehavior(haptic);
    behaviors->AddTemplateBehavior(sleepAlert);
    behaviors->AddTemplateBehavior(limitRotation);
}

void PieceBehaviorsSetup::WireSkinSwap(PiecesManager& piecesManager) {
    piecesManager.SetSkinSwapCarryOver(
        [](Piece& oldPiece, Piece& newPiece) { PieceCoinsRewardedBehavior::CarryOver(oldPiece, newPiece); });
}

}  // namespace Tierfall
