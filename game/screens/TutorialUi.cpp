/*
 * Shows two first-steps hints: a card with a ball sliding along a track, and a callout that
 * follows a target in the world. BuildTutorialUi creates both hidden and hands their parts to the
 * component; ShowTutorial turns them on and off, and Update animates whatever is active. The two
 * are hidden differently: the card goes at once, while the callout lingers and fades. They share
 * one clock, _time, which restarts with each showing.
 */
#include "game/screens/TutorialUi.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/data/Strings.h"
#include "game/screens/ScreensConfig.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/UiWidgets.h"

namespace Tierfall {

namespace {
constexpr float TWO_PI = 6.2831853f;
constexpr float DRAG_TRAVEL = 230.0f;  // how far the card's ball slides to either side

// 0 to 1 with a small overshoot, for things that pop in.
float EaseOutBack(float x) {
    // These constants set the size of the overshoot. The curve runs from 0 at x = 0 to a peak of
    // about 1.1 near x = 0.58 and settles at 1. The clamp holds it there for later times.
    constexpr float c1 = 1.70158f;
    constexpr float c3 = c1 + 1.0f;
    const float t = std::clamp(x, 0.0f, 1.0f) - 1.0f;
    return 1.0f + c3 * t * t * t + c1 * t * t;
}

void SetScale(engine::Transform& t, float s) { t.SetLocalScale({s, s, 1.0f}); }

engine::GameObject* Dot(const std::string& name, engine::GameObject* parent, float size, glm::vec2 pos,
                        const glm::vec4& colour) {
    // A corner radius of half the size turns the square panel into a circle.
    engine::GameObject* dot = UiWidgets::Panel(name, parent, UiWidgets::CENTER, {size, size}, pos, colour, size * 0.5f);
    dot->GetComponent<engine::Image>()->SetRaycastTarget(false);
    return dot;
}
}  // namespace

// A null target shows the card alone. Hiding does not switch the callout off here but starts its
// linger, which Update counts down.
void TutorialUi::ShowTutorial(bool active, engine::Transform* target) {
    engine::GameObject* card = _dragCard.Get();
    engine::GameObject* pointer = _pointer ? &_pointer->GetGameObject() : nullptr;
    if (active) {
        _time = 0.0f;
        // A negative value means no linger is running; this cancels a fade left from an earlier
        // hide.
        _linger = -1.0f;
        _target = target;
        if (card) card->SetActive(true);
        if (pointer) pointer->SetActive(target != nullptr);
        if (engine::CanvasGroup* group = _pointerGroup.Get()) group->SetAlpha(1.0f);
        // Placed at once, so the callout does not first appear at its old position.
        FollowTarget();
        return;
    }
    if (card) card->SetActive(false);
    // The check on _linger keeps repeated hide calls from starting the countdown over.
    if (pointer && pointer->ActiveSelf() && _linger < 0.0f) _linger = CALLOUT_LINGER;
}

// Goes by the card alone, so it is already false while the callout still lingers.
bool TutorialUi::IsShown() const { return _dragCard && _dragCard->ActiveSelf(); }

bool TutorialUi::PointsAtTarget() const { return _pointer && _pointer->GetGameObject().ActiveSelf(); }

void TutorialUi::Update() {
    const float dt = engine::Time::DeltaTime();
    _time += dt;
    // Scale starts at 0.6, swells to about 1.04 and rests at 1; the card and the callout use the
    // same value.
    const float pop = 0.6f + 0.4f * EaseOutBack(_time / POP_TIME);
    if (IsShown()) {
        SetScale(_dragCard->GetTransform(), pop);
        // A sine at 2.4 radians per second takes the ball to both ends and back in about 2.6
        // seconds. Its height is read back and kept.
        if (engine::RectTransform* ball = _dragBall.Get())
            ball->SetAnchoredPosition({DRAG_TRAVEL * std::sin(_time * 2.4f), ball->AnchoredPosition().y});
    }
    if (!PointsAtTarget()) return;
    if (_linger >= 0.0f) {
        _linger -= dt;
        // Opacity stays at 1 until the time left drops below CALLOUT_FADE, then falls evenly to 0.
        if (engine::CanvasGroup* group = _pointerGroup.Get()) group->SetAlpha(std::clamp(_linger / CALLOUT_FADE, 0.0f, 1.0f));
        if (_linger <= 0.0f) {
            _pointer->GetGameObject().SetActive(false);
            // Back to the idle value, so the next hide can start a linger of its own.
            _linger = -1.0f;
            return;
        }
    }
    SetScale(_pointer->GetTransform(), pop);
    // The ring turns slowly and breathes, so the eye finds it.
    const float radius = RING_RADIUS * (1.0f + 0.06f * std::sin(_time * 5.0f));
    for (int i = 0; i < RING_DOTS; ++i) {
        if (engine::RectTransform* dot = _ringDots[static_cast<size_t>(i)].Get()) {
            // Dots are spaced evenly around the full circle, and the shared time term turns them
            // together, one round in just under 8 seconds.
            const float angle = _time * 0.8f + TWO_PI * static_cast<float>(i) / RING_DOTS;
            dot->SetAnchoredPosition({radius * std::cos(angle), radius * std::sin(angle)});
        }
    }
    // Repeated each frame, since the target or the camera may move; this goes on during the fade
    // too.
    FollowTarget();
}

// With no target, pointer or camera the callout stays where it is.
void TutorialUi::FollowTarget() {
    engine::RectTransform* pointer = _pointer.Get();
    const engine::Transform* target = _target.Get();
    const VirtualCameraController* controller = _cameraController.Get();
    engine::Camera* camera = controller ? controller->Camera() : nullptr;
    if (!pointer || !target || !camera) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(target->Position());
    // Behind the camera the point means nothing: the callout waits where it was.
    if (screen.z > 0.0f) UiWidgets::MoveToScreenPoint(*pointer, {screen.x, screen.y});
}

// Creates everything under one root that fills the parent. The returned component owns no layout
// of its own: it moves and scales the parts assigned to it here.
TutorialUi* BuildTutorialUi(engine::GameObject* parent, const ScreensConfig& c, VirtualCameraController* cameraController) {
    using UiWidgets::CENTER;
    const glm::vec4 white(1.0f);
    const glm::vec4 card{0.10f, 0.06f, 0.22f, 0.78f};
    engine::GameObject* go = engine::CreateUiObject("TutorialUi", parent);
    go->GetComponent<engine::RectTransform>()->FillParent();
    auto* tutorial = go->AddComponent<TutorialUi>();
    tutorial->_cameraController = cameraController;

    // The drag hint, in the middle of the board, clear of the ball waiting in the shooter: the text over a
    // ball that slides along a track.
    engine::GameObject* drag = UiWidgets::Panel("TutorialCard", go, CENTER, {940, 270}, {0, -60}, card, 70);
    // The hint lies over the board, so its image must let touches through to what is below.
    drag->GetComponent<engine::Image>()->SetRaycastTarget(false);
    engine::Text* dragLbl = Localize(
        UiWidgets::Label("TutorialLabel", drag, "", CENTER, {880, 120}, {0, 55}, 60, white, c.inkColor, 4), "tutorial.drag");
    dragLbl->SetWrap(true);
    // The track is 2 * 230 + 90 = 550 wide, 275 to each side. The ball's centre reaches 230 and
    // its edge 272, so it stays on the track. Both sit at height -62, which must be changed
    // together.
    UiWidgets::Panel("TutorialTrack", drag, CENTER, {2 * DRAG_TRAVEL + 90, 14}, {0, -62}, {1.0f, 1.0f, 1.0f, 0.25f}, 7)
        ->GetComponent<engine::Image>()
        ->SetRaycastTarget(false);
    engine::GameObject* ball = Dot("TutorialBall", drag, 84, {0, -62}, c.blueColor);
    UiWidgets::Label("TutorialBallLabel", ball, "2", CENTER, {84, 84}, {0, 0}, 46, white, c.inkColor, 3);
    tutorial->_dragCard = drag;
    tutorial->_dragLbl = dragLbl;
    tutorial->_dragBall = ball->GetComponent<engine::RectTransform>();

    // The callout: a ring of gold dots around the target ball, a stem and the card above it.
    engine::GameObject* pointer = engine::CreateUiObject("TargetPointer", go);
    pointer->GetComponent<engine::RectTransform>()->Place(CENTER, {0, 0});
    tutorial->_pointer = pointer->GetComponent<engine::RectTransform>();
    tutorial->_pointerGroup = pointer->AddComponent<engine::CanvasGroup>();
    // Covers the callout's whole subtree, so it does not block touches on the ball it points at.
    tutorial->_pointerGroup->SetBlocksRaycasts(false);
    // The dots all start at the same spot to the right of the centre; Update spreads them around
    // the ring.
    for (int i = 0; i < TutorialUi::RING_DOTS; ++i)
        tutorial->_ringDots[static_cast<size_t>(i)] =
            Dot("TargetRingDot", pointer, 26, {TutorialUi::RING_RADIUS, 0}, c.goldColor)->GetComponent<engine::RectTransform>();
    // Three dots of size 18, 15 and 12 at 70, 44 and 18 above the ring, shrinking towards the
    // target.
    for (int i = 0; i < 3; ++i)
        Dot("TargetStemDot", pointer, 18.0f - 3.0f * static_cast<float>(i),
            {0, TutorialUi::RING_RADIUS + 70.0f - 26.0f * static_cast<float>(i)}, c.goldColor);
    // The card's centre is 160 above the ring and its half height 65, so its lower edge at 95
    // clears the top stem dot, which ends at 79.
    engine::GameObject* callout = UiWidgets::Panel("TargetCallout", pointer, CENTER, {900, 130},
                                                   {0, TutorialUi::RING_RADIUS + 160.0f}, card, 55);
    callout->GetComponent<engine::Image>()->SetRaycastTarget(false);
    engine::Text* targetLbl = Localize(UiWidgets::Label("TargetLabel", callout, "", CENTER, {860, 110}, {0, 0}, 52,
                                                        c.goldColor, {0.35f, 0.22f, 0.02f, 1.0f}, 3),
                                       "tutorial.target");
    targetLbl->SetWrap(true);
    tutorial->_targetLbl = targetLbl;

    // Both start hidden, as ShowTutorial decides when they appear.
    drag->SetActive(false);
    pointer->SetActive(false);
    return tutorial;
}

}  // namespace Tierfall
