// The 2D layout of an interface object: anchors in its parent's rectangle, a pivot, a size delta and an
// anchored position. It sits beside the object's Transform: the hierarchy and sibling order (the draw order)
// are the Transform's, the anchored position is kept in the Transform's local x and y (so tweens of the local
// position move the widget), and the local scale's x and y scale the widget about its pivot. Rotation is not
// used by the layout.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

class Canvas;
class GameObject;
class Transform;

// An axis-aligned rectangle; in screen space, pixels with the origin at the bottom left and y up.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    UiRect Intersect(const UiRect& o) const;
};

class RectTransform final : public Component {
public:
    // Where a local point of this rectangle lands on the screen: screen = origin + scale * local, the local
    // origin being the pivot.
    struct Frame {
        glm::vec2 origin{0.0f};
        glm::vec2 scale{1.0f};
        UiRect rect;  // local, relative to the pivot

        UiRect ScreenRect() const { return {origin + scale * rect.min, origin + scale * rect.max}; }
        glm::vec2 ToScreen(glm::vec2 local) const { return origin + scale * local; }
        glm::vec2 ToLocal(glm::vec2 screen) const;
    };

    glm::vec2 AnchorMin() const { return _anchorMin; }
    glm::vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMin(glm::vec2 a) { _anchorMin = a; }
    void SetAnchorMax(glm::vec2 a) { _anchorMax = a; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) { _anchorMin = min, _anchorMax = max; }
    glm::vec2 Pivot() const { return _pivot; }
    void SetPivot(glm::vec2 p) { _pivot = p; }
    // The size minus the size of the anchors' rectangle (the plain size when both anchors meet).
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(glm::vec2 s) { _sizeDelta = s; }
    // The pivot's offset from the anchors' reference point.
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 p);
    // Edges relative to the anchors: lower-left and upper-right corner offsets.
    glm::vec2 OffsetMin() const { return AnchoredPosition() - _sizeDelta * _pivot; }
    glm::vec2 OffsetMax() const { return AnchoredPosition() + _sizeDelta * (glm::vec2(1.0f) - _pivot); }
    void SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax);
    // Anchors (0,0)-(1,1), pivot centred, no size delta and no offset: fills the parent.
    void FillParent();
    // Anchors and pivot at one point of the parent (0..1), with a fixed size and offset.
    void Place(glm::vec2 anchorAndPivot, glm::vec2 size, glm::vec2 anchoredPosition = glm::vec2(0.0f));

    // The rectangle in its own units, relative to the pivot (the parent's layout as it is now).
    UiRect Rect() const { return ComputeFrame().rect; }
    UiRect ScreenRect() const { return ComputeFrame().ScreenRect(); }
    Frame ComputeFrame() const;
    // The frame of a child given its parent's frame (the canvas walk uses this to go top-down once).
    Frame FrameIn(const Frame& parent) const;

    // The nearest RectTransform above this one, or null.
    RectTransform* ParentRect() const;
    // The outermost canvas this object is drawn in, or null.
    Canvas* RootCanvas() const;

private:
    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _sizeDelta{100.0f, 100.0f};
};

// The object's RectTransform, added when it has none.
RectTransform& EnsureRectTransform(GameObject& object);
// An active interface object with a RectTransform, placed under `parent` keeping local values.
GameObject* CreateUiObject(const std::string& name, Transform* parent);
GameObject* CreateUiObject(const std::string& name, GameObject* parent);

}  // namespace engine
