// The hint over a new player's first board: a card that shows how to aim and drop, and a callout that points
// at the ball in the target slot under the board and says what the board asks for. Nothing in it takes the
// pointer, so the first drag goes to the board and ends the hint.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/VirtualCameraController.h"

namespace engine {
class GameObject;
}

namespace Tierfall {

struct ScreensConfig;

class TutorialUi : public engine::Component {
public:
    static constexpr int RING_DOTS = 12;
    static constexpr float RING_RADIUS = 105.0f;  // layout units around the target ball
    static constexpr float POP_TIME = 0.3f;
    // The callout stays this long after the drag hint goes, so that a quick first touch does not hide it unread.
    static constexpr float CALLOUT_LINGER = 3.0f;
    static constexpr float CALLOUT_FADE = 0.4f;

    // Set in the scene (before creation).
    engine::ObjRef<engine::GameObject> _dragCard;
    engine::ObjRef<engine::Text> _dragLbl;
    engine::ObjRef<engine::RectTransform> _dragBall;  // slides along its track to show the drag
    engine::ObjRef<engine::RectTransform> _pointer;   // follows the target ball on the screen
    engine::ObjRef<engine::CanvasGroup> _pointerGroup;
    engine::ObjRef<engine::Text> _targetLbl;
    std::array<engine::ObjRef<engine::RectTransform>, RING_DOTS> _ringDots;
    engine::ObjRef<VirtualCameraController> _cameraController;

    // Shows the drag hint and, when `target` is given, the callout at that ball; hiding takes the drag hint away
    // at once and lets the callout linger, then fade.
    void ShowTutorial(bool active, engine::Transform* target = nullptr);
    bool IsShown() const;
    bool PointsAtTarget() const;

    void Update() override;

private:
    void FollowTarget();

    engine::ObjRef<engine::Transform> _target;
    float _time = 0.0f;
    float _linger = -1.0f;  // seconds left for the callout once the drag hint is gone; below 0 while not lingering
};

// The hint, hidden until shown; made under `parent` (an interface object over the board, under the menus).
TutorialUi* BuildTutorialUi(engine::GameObject* parent, const ScreensConfig& config,
                            VirtualCameraController* cameraController = nullptr);

}  // namespace Tierfall
