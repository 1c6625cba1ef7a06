// Base of the widgets the player presses (buttons, toggles, sliders, input fields): the interactable switch
// (also switched off by any canvas group above) and the look of each state, by colour tint or sprite swap.
#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

struct Sprite;

enum class SelectableTransition { None, ColorTint, SpriteSwap };

struct ColorBlock {
    glm::vec4 normal{1.0f};
    glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component, public PointerHandler {
public:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Interactable and every canvas group above allows interaction.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }

    SelectableTransition Transition() const { return _transition; }
    void SetTransition(SelectableTransition t) { _transition = t; }
    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic) { _targetGraphic = graphic; }
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors) { _colors = colors; }
    void SetPressedSprite(std::shared_ptr<Sprite> sprite) { _pressedSprite = std::move(sprite); }
    void SetDisabledSprite(std::shared_ptr<Sprite> sprite) { _disabledSprite = std::move(sprite); }

    bool TakesPress() const override { return true; }
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    // Shows the current state on the target graphic (called every frame; also right after a change).
    void ApplyTransition();

protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;

private:
    bool _interactable = true;
    bool _pressed = false;
    SelectableTransition _transition = SelectableTransition::ColorTint;
    ObjRef<Graphic> _targetGraphic;
    ColorBlock _colors;
    std::shared_ptr<Sprite> _pressedSprite;
    std::shared_ptr<Sprite> _disabledSprite;
};

}  // namespace engine
