// A scroll view: content larger than its viewport moves with drags and the mouse wheel. Clamped movement keeps
// the content covering the viewport (content smaller than the viewport stays at the top left).
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {

enum class MovementType { Unrestricted, Clamped };

class ScrollRect final : public Component, public PointerHandler {
public:
    void Awake() override;
    void LateUpdate() override;

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    // Null: the scroll view's own rectangle.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }
    MovementType Movement() const { return _movement; }
    void SetMovement(MovementType m) { _movement = m; }
    // Layout units per wheel step.
    void SetScrollSensitivity(float s) { _sensitivity = s; }

    // 0 at the left / bottom end, 1 at the right / top end.
    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 n);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float n);
    UiEvent<glm::vec2>& OnValueChanged() { return _onValueChanged; }

    // Moves the content back inside its limits (Clamped).
    void Clamp();

    bool TakesDrag() const override { return true; }
    bool TakesScroll() const override { return true; }
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnScroll(const PointerEventData& data) override;

private:
    // The content's move in layout units of its parent for a move in screen pixels.
    glm::vec2 PixelsToContentUnits(glm::vec2 pixels) const;
    void MoveContentTo(glm::vec2 anchored);

    ObjRef<RectTransform> _content;
    ObjRef<RectTransform> _viewport;
    bool _horizontal = false;
    bool _vertical = true;
    MovementType _movement = MovementType::Clamped;
    float _sensitivity = 60.0f;
    glm::vec2 _dragStartContent{0.0f};
    glm::vec2 _dragStartPointer{0.0f};
    UiEvent<glm::vec2> _onValueChanged;
};

}  // namespace engine
