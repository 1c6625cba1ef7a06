// The animator controllers of the board's moving parts: the bridge in the floor (two flaps hinged at the
// hole's edges) and the lid of the hole in the top (two halves sliding together).
#pragma once

#include <memory>

namespace engine {
class AnimatorController;
}

namespace Tierfall {

struct BoardAnimationShape {
    float holeHalfWidth = 0.95f;  // the flaps are hinged here; the lids meet at the centre
    float bridgeOpenDegrees = 80.0f;
    float bridgeSeconds = 0.4f;
    float lidSeconds = 0.35f;
};

class BoardAnimations {
public:
    // Child paths the clips animate.
    static constexpr const char* BRIDGE_LEFT = "Left";
    static constexpr const char* BRIDGE_RIGHT = "Right";
    static constexpr const char* LID_LEFT = "Left";
    static constexpr const char* LID_RIGHT = "Right";

    // States "Opened" (default), "Closing", "Closed", "Opening"; triggers "open", "close", "closeInmediatly".
    static std::shared_ptr<const engine::AnimatorController> Bridge(const BoardAnimationShape& shape);
    // States "Open" (default), "Closing", "Closed"; triggers "close", "closeInmediatly".
    static std::shared_ptr<const engine::AnimatorController> TopHole(const BoardAnimationShape& shape);
    // Where one lid half sits, open or closed (x of its centre; the left half is the negative one).
    static float LidX(const BoardAnimationShape& shape, bool closed);
};

}  // namespace Tierfall
