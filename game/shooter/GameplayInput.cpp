#include "game/shooter/GameplayInput.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"

namespace Tierfall {

bool GameplayInput::UpdateInput() {
    // Switched off while something holds play (the real-name check).
    if (!Enabled()) return false;
    // With nothing pressed, held or released and no shot waiting, the frame ends the same over the interface or
    // not; the hit test walks every canvas, so it waits for a frame where its answer matters.
    if (!_buttonDownPressed && !_shoot && !AnyInput()) return false;
    // A touch that began over the interface belongs to the interface; one that began on the board keeps going.
    if (IsOverUI() && !_buttonDownPressed) return false;
    const bool moved = UpdateMovement();
    const bool shot = UpdateTouch();
    return moved || shot;
}

bool GameplayInput::AnyInput() {
    return engine::Input::TouchCount() > 0 || engine::Input::GetKey(engine::KeyCode::LeftArrow) ||
           engine::Input::GetKey(engine::KeyCode::RightArrow) || engine::Input::GetKeyDown(engine::KeyCode::Space) ||
           engine::Input::GetButtonUp("Fire1");
}

bool GameplayInput::IsOverUI() const {
    const engine::EventSystem* events = engine::EventSystem::Current();
    return events && (events->IsPointerOverGameObject(engine::EventSystem::kMousePointer) ||
                      events->IsPointerOverGameObject(0));
}

bool GameplayInput::UpdateMovement() {
    if (UpdateMovementKeyboard()) return true;
    return UpdateSwipe();
}

bool GameplayInput::UpdateTouch() {
    _shoot = engine::Input::GetKeyDown(engine::KeyCode::Space) || engine::Input::GetButtonUp("Fire1");
    return _shoot;
}

bool GameplayInput::UpdateMovementKeyboard() {
    // A speed, not a step per frame: the slide is the same at any frame rate and smooth while the key is held.
    const float step = engine::Time::DeltaTime() * _keyboardSpeed;
    if (engine::Input::GetKey(engine::KeyCode::LeftArrow)) {
        _keyboardMovement = -step;
        return true;
    }
    if (engine::Input::GetKey(engine::KeyCode::RightArrow)) {
        _keyboardMovement = step;
        return true;
    }
    return false;
}

void GameplayInput::StoreDrag(glm::vec2 drag) {
    _viewportMovement = TransformFromScreenToViewport(drag);
    _screenMovement = drag;
}

bool GameplayInput::UpdateSwipe() {
    if (engine::Input::TouchCount() == 0) {
        _buttonDownPressed = false;
        return false;
    }
    const engine::Touch touch = engine::Input::GetTouch(0);
    return touch.fromMouse ? UpdateMousePointer(touch) : UpdateFinger(touch);
}

bool GameplayInput::UpdateFinger(const engine::Touch& touch) {
    const glm::vec3 position(touch.position, 0.0f);
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            _buttonDownPressed = true;
            _lastMousePos = position;
            ClearMovement();
            _inputMoving = false;
            return true;
        case engine::TouchPhase::Moved:
            // The first move report only arms the reading: its delta may carry the touch-down jitter.
            if (_inputMoving) StoreDrag(glm::vec2(position - _lastMousePos));
            else ClearMovement();
            _lastMousePos = position;
            _buttonDownPressed = true;
            _inputMoving = true;
            return true;
        case engine::TouchPhase::Ended:
            _buttonDownPressed = false;
            ClearMovement();
            _inputMoving = false;
            return true;
        case engine::TouchPhase::Stationary:
            // A finger that pauses is still down: it keeps its drag when it wanders over the interface.
            return false;
        case engine::TouchPhase::Cancelled:
            break;
    }
    _buttonDownPressed = false;
    return false;
}

// The mouse points at a spot rather than dragging a distance: the ball follows the pointer while the button is
// held, and the release drops it where the pointer let go.
bool GameplayInput::UpdateMousePointer(const engine::Touch& touch) {
    switch (touch.phase) {
        case engine::TouchPhase::Began:
        case engine::TouchPhase::Moved:
            _buttonDownPressed = true;
            _pointer = touch.position;
            return true;
        case engine::TouchPhase::Stationary:
            _pointer = touch.position;  // the camera may have moved under a still pointer
            return false;
        case engine::TouchPhase::Ended:
            _buttonDownPressed = false;
            _pointer = touch.position;
            return true;
        case engine::TouchPhase::Cancelled:
            break;
    }
    _buttonDownPressed = false;
    _pointer.reset();
    return false;
}

glm::vec2 GameplayInput::ConsumeMovement() {
    const glm::vec2 movement = _viewportMovement;
    _viewportMovement = glm::vec2(0.0f);
    return movement;
}

float GameplayInput::ConsumeKeyboardMovement() {
    const float movement = _keyboardMovement;
    _keyboardMovement = 0.0f;
    return movement;
}

std::optional<glm::vec2> GameplayInput::ConsumePointer() {
    const std::optional<glm::vec2> pointer = _pointer;
    _pointer.reset();
    return pointer;
}

glm::vec2 GameplayInput::ConsumeMovementScreen() {
    const glm::vec2 movement = _screenMovement;
    _screenMovement = glm::vec2(0.0f);
    return movement;
}

bool GameplayInput::ConsumeShoot() {
    const bool shoot = _shoot;
    _shoot = false;
    return shoot;
}

glm::vec2 GameplayInput::TransformFromScreenToViewport(glm::vec2 screenVector) const {
    const glm::vec2 size = engine::Screen::Size();
    // A window minimised to nothing has no screen to measure a drag against.
    if (size.x <= 0.0f || size.y <= 0.0f) return glm::vec2(0.0f);
    return screenVector / size;
}

float GameplayInput::DragToWorldX(float dragX, float visibleWidth, float swipeScreenRelation) {
    if (!(swipeScreenRelation > 0.0f)) return 0.0f;
    return dragX * visibleWidth / swipeScreenRelation;
}

std::optional<float> GameplayInput::ScreenToWorldX(const engine::Camera& camera, glm::vec2 screen, float planeZ) {
    const engine::Ray ray = camera.ScreenPointToRay(screen);
    if (std::abs(ray.direction.z) < 1e-6f) return std::nullopt;
    const float distance = (planeZ - ray.origin.z) / ray.direction.z;
    if (!(distance >= 0.0f) || !std::isfinite(distance)) return std::nullopt;
    return ray.GetPoint(distance).x;
}

}  // namespace Tierfall
