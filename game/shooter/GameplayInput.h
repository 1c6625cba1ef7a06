// Turns the player's finger, mouse and arrow keys into shooter commands, each in the unit that suits the device:
// a finger drags the ball by a fraction of the screen, the mouse puts it under the pointer, the keys slide it at a
// steady speed; a shot is requested when the finger or button is lifted or Space is pressed.
#pragma once

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/input/Touch.h"

namespace engine {
class Camera;
}

namespace Tierfall {

class GameplayInput : public engine::Component {
public:
    // The lane's width per second: held keys cross the board in about a second.
    static constexpr float kDefaultKeyboardSpeed = 7.0f;

    // Called once per frame during play; false when nothing was read (the pointer is over the interface).
    bool UpdateInput();
    // The mouse pointer or the first touch is over an interface element.
    bool IsOverUI() const;
    // Anything this input reads: a touch or the mouse button down, a movement key held, the shot key or button.
    static bool AnyInput();
    bool UpdateMovement();
    bool UpdateTouch();
    bool UpdateMovementKeyboard();
    bool UpdateSwipe();

    // A finger's drag since the last reading, as a fraction of the screen.
    glm::vec2 ConsumeMovement();
    glm::vec2 ConsumeMovementScreen();
    // The held arrow keys' slide for this frame, in world units along x.
    float ConsumeKeyboardMovement();
    // While the mouse button is held (and on the frame it is let go): the pointer's screen point, which the
    // ball is to stand under.
    std::optional<glm::vec2> ConsumePointer();
    bool ConsumeShoot();
    glm::vec2 TransformFromScreenToViewport(glm::vec2 screenVector) const;

    // World x movement for a drag of dragX screen widths, given the visible width at the shooter's distance.
    static float DragToWorldX(float dragX, float visibleWidth, float swipeScreenRelation);
    // The world x seen at a screen point on the plane z = planeZ through the camera; nothing when the plane is
    // behind the camera or seen edge-on.
    static std::optional<float> ScreenToWorldX(const engine::Camera& camera, glm::vec2 screen, float planeZ);

    // World units per second.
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
    bool UpdateFinger(const engine::Touch& touch);
    bool UpdateMousePointer(const engine::Touch& touch);

    float _keyboardSpeed = kDefaultKeyboardSpeed;
    glm::vec2 _viewportMovement{0.0f};
    glm::vec2 _screenMovement{0.0f};
    float _keyboardMovement = 0.0f;
    std::optional<glm::vec2> _pointer;
    bool _shoot = false;
    bool _buttonDownPressed = false;
    bool _inputMoving = false;
    glm::vec3 _lastMousePos{0.0f};
};

}  // namespace Tierfall
