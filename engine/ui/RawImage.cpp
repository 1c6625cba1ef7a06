/*
 * Draws a texture over the widget's rectangle, through a custom draw when a material is set and as
 * an ordinary image otherwise.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiPainter.h"

namespace engine {

void RawImage::Paint(UiPainter& painter, const PaintContext& context) {
    const glm::vec4 color = DrawColor(context.alpha);
    if (color.a <= 0.0f) return;
    const UiRect rect = context.frame.ScreenRect();
    if (_material) {
        UiPainter::CustomDraw draw;
        draw.material = _material;
        // May be null here; the white substitute is used only on the route without a material.
        draw.texture = _texture;
        draw.rect = rect;
        draw.uvMin = _uvMin;
        draw.uvMax = _uvMax;
        draw.color = color;
        painter.Custom(draw);
        return;
    }
    painter.Image(_texture ? _texture : Texture2D::White(), rect, _uvMin, _uvMax, color);
}

}  // namespace engine
