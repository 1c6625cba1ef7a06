// Gives a ball template its merge part and side behaviours (trail, haptic taps, sleep alert, rotation
// limits), in calling order, and lets a skin swap carry a ball's coins over to its rebuilt ball.
#pragma once

namespace Tierfall {

class Piece;
class PiecesManager;
class RotationHelper;

class PieceBehaviorsSetup {
public:
    /// On the template's own object: PieceMergeBehavior (with the camera impulse source its merges shake),
    /// PieceTrailBehavior with its trail, PieceHapticCollisionBehavior, PieceSleepAlertBehavior,
    /// PieceLimitRotationBehavior with its ConfigurableJoint.
    static void AddBehaviors(Piece& templatePiece, RotationHelper* rotationHelper);
    /// The pieces manager gives a rebuilt ball the coins of the ball it replaces.
    static void WireSkinSwap(PiecesManager& piecesManager);
};

}  // namespace Tierfall
