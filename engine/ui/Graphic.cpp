/*
 * Gives each graphic a RectTransform on waking and the colour it is painted with, where the
 * groups' alpha scales opacity only.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"

namespace engine {

void Graphic::Awake() { EnsureRectTransform(GetGameObject()); }

glm::vec4 Graphic::DrawColor(float groupAlpha) const {
    glm::vec4 c = _color * _tint;
    c.a *= groupAlpha;
    return c;
}

RectTransform* Graphic::GetRectTransform() const { return GetGameObject().GetComponent<RectTransform>(); }

void Graphic::Paint(UiPainter&, const PaintContext&) {}

}  // namespace engine
