/*
 * Reduces the pressed flag, the widget's own switch and the canvas groups above it to one look on
 * the target graphic. Pointer and disable events change the flag and refresh at once. The
 * per-frame refresh catches what raises no event here, such as a group or colour change.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Selectable::Awake() {
    EnsureRectTransform(GetGameObject());
    // A graphic set before Awake is kept; otherwise the one on the same object is used.
    if (!_targetGraphic) _targetGraphic = GetGameObject().GetComponent<Graphic>();
}

void Selectable::Update() { ApplyTransition(); }

void Selectable::OnDisable() {
    _pressed = false;
    ApplyTransition();
}

bool Selectable::IsInteractable() const {
    return _interactable && EffectiveGroupState(GetGameObject()).interactable;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    _pressed = true;
    ApplyTransition();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    _pressed = false;
    ApplyTransition();
}

void Selectable::ApplyTransition() {
    Graphic* target = _targetGraphic.Get();
    if (!target) return;
    const bool disabled = !IsInteractable();
    // Disabled outranks pressed: a widget switched off while held shows its disabled look.
    const bool pressed = !disabled && _pressed && IsActiveAndEnabled();
    switch (_transition) {
        case SelectableTransition::None: break;
        case SelectableTransition::ColorTint:
            target->SetTint(disabled ? _colors.disabled : pressed ? _colors.pressed : _colors.normal);
            break;
        case SelectableTransition::SpriteSwap:
            if (auto* image = dynamic_cast<Image*>(target))
                image->SetOverrideSprite(disabled ? _disabledSprite : pressed ? _pressedSprite : nullptr);
            break;
    }
}

}  // namespace engine
