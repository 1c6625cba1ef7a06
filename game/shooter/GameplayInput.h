// Turns the player's finger (or mouse and arrow keys) into shooter commands: a horizontal drag since the last
// reading, as a fraction of the screen, and a shot request when the finger is lifted or Space is pressed.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace Tierfall {

class GameplayInput : public engine::Component {
public:
    // Called once per frame during play; false when nothing was read (the pointer is over the interface).
    bool UpdateInput();
    // The mouse pointer or the first touch is over an interface element.
    bool IsOverUI() const;
    bool UpdateMovement();
    bool UpdateTouch();
    bool UpdateMovementKeyboard();
    bool UpdateSwipe();
    // The mouse twin of UpdateSwipe, for desktop builds that read the mouse instead of touches.
    bool UpdateMouseMovement();

    glm::vec2 ConsumeMovement();
    glm::vec2 ConsumeMovementScreen();
    bool ConsumeShoot();
    glm::vec2 TransformFromScreenToViewport(glm::vec2 screenVector) const;

    // World x movement for a drag of dragX screen widths, given the visible width at the shooter's distance.
    static float DragToWorldX(float dragX, float visibleWidth, float swipeScreenRelation);

    float KeyboardSpeed() const { return _keyboardSpeed; }
    void SetKeyboardSpeed(float speed) { _keyboardSpeed = speed; }
    glm::vec2 ViewportMovement() const { return _viewportMovement; }
    bool ShootRequested() const { return _shoot; }
    bool ButtonDownPressed() const { return _buttonDownPressed; }

private:
    void ClearMovement() {
        _viewportMovement = glm::vec2(0.0f);
        _screenMovement = glm::vec2(0.0f);
    }
    void StoreDrag(glm::vec2 drag);

    float _keyboardSpeed = 5.0f;  // screen fractions per second
    glm::vec2 _viewportMovement{0.0f};
    glm::vec2 _screenMovement{0.0f};
    bool _shoot = false;
    bool _buttonDownPressed = false;
    bool _inputMoving = false;
    glm::vec3 _lastMousePos{0.0f};
};

}  // namespace Tierfall
