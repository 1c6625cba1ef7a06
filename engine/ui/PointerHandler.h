// What a widget that takes the pointer implements. The event system finds the handler by walking up from the
// graphic under the pointer: the first that takes presses gets down, up and click; the first that takes drags
// gets the drag.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

struct PointerEventData {
    int pointerId = 0;             // the touch's finger id (the mouse's left button is a touch too)
    glm::vec2 position{0.0f};      // screen pixels, origin bottom left
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};         // since the last event
    glm::vec2 scrollDelta{0.0f};   // wheel events
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual bool TakesPress() const { return false; }
    virtual bool TakesDrag() const { return false; }
    // A drag that starts at once on press (sliders) instead of after the pointer moved a little.
    virtual bool DragsImmediately() const { return false; }
    virtual bool TakesScroll() const { return false; }

    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    // Released over the same handler it was pressed on, without a drag taking over.
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual void OnScroll(const PointerEventData&) {}
    // Another widget took the selection (input fields lose focus).
    virtual void OnDeselect() {}
};

}  // namespace engine
