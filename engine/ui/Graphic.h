// Base of the widgets that draw into a canvas (images, raw images, text): colour, whether it takes the pointer,
// and the painting call the canvas walk makes in sibling order.
#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class UiPainter;

// What the canvas walk knows about a graphic when it paints it.
struct PaintContext {
    RectTransform::Frame frame;  // where it is on the screen
    float alpha = 1.0f;          // the canvas groups' alpha
    bool clipped = false;        // inside a rect mask
    UiRect clip;                 // the mask's screen rectangle
};

class Graphic : public Component {
public:
    void Awake() override;

    glm::vec4 Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    // Hit by the pointer (within its rectangle); a hit stops the pointer from reaching the game.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }
    // Set by a selectable's colour transition; multiplies the colour.
    glm::vec4 Tint() const { return _tint; }
    void SetTint(const glm::vec4& tint) { _tint = tint; }

    // The colour it is drawn with: colour x tint, alpha x the groups' alpha.
    glm::vec4 DrawColor(float groupAlpha) const;

    RectTransform* GetRectTransform() const;

    // Adds this graphic's shapes; the default draws nothing.
    virtual void Paint(UiPainter& painter, const PaintContext& context);
    // Hook for graphics that need glyphs or textures prepared before painting starts.
    virtual void PreparePaint(UiPainter&, const PaintContext&) {}

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

private:
    glm::vec4 _color{1.0f};
    glm::vec4 _tint{1.0f};
    bool _raycastTarget = true;
};

}  // namespace engine
