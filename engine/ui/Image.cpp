/*
 * Paints a tinted rectangle, with or without a sprite, either whole or partly filled. Paint works
 * out colour, rectangle and uv once and then takes one of three routes: the whole image, the whole
 * image under a narrowed clip for straight fills, or a triangle fan from PaintRadial. The radial
 * route divides by its sweep angle, so it depends on Paint having returned earlier for an empty
 * fill.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/UiPainter.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> texture) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    return s;
}

void Image::SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.0f, 1.0f); }

// Keeps the edge at the origin and moves the opposite one. For x from 100 to 300 and an amount of
// 0.25, origin 0 gives 100 to 150 and origin 1 gives 250 to 300; any origin other than 1 counts as
// 0.
UiRect Image::FilledRect(const UiRect& rect) const {
    if (_type != ImageType::Filled) return rect;
    UiRect r = rect;
    if (_fillMethod == FillMethod::Horizontal) {
        const float w = rect.Width() * _fillAmount;
        if (_fillOrigin == 1) {
            r.min.x = rect.max.x - w;
        } else {
            r.max.x = rect.min.x + w;
        }
    } else if (_fillMethod == FillMethod::Vertical) {
        const float h = rect.Height() * _fillAmount;
        if (_fillOrigin == 1) {
            r.min.y = rect.max.y - h;
        } else {
            r.max.y = rect.min.y + h;
        }
    }
    return r;
}

void Image::Paint(UiPainter& painter, const PaintContext& context) {
    const glm::vec4 color = DrawColor(context.alpha);
    if (color.a <= 0.0f) return;
    const UiRect rect = context.frame.ScreenRect();
    // Layout units become pixels through the smaller axis scale: a radius of 10 under a scale of
    // (2, 1.5) gives 15.
    const float rounding = _cornerRadius * std::min(context.frame.scale.x, context.frame.scale.y);
    const std::shared_ptr<Sprite>& sprite = ActiveSprite();
    const std::shared_ptr<Texture> texture = sprite ? sprite->texture : nullptr;
    const glm::vec2 uvMin = sprite ? sprite->uvMin : glm::vec2(0.0f);
    const glm::vec2 uvMax = sprite ? sprite->uvMax : glm::vec2(1.0f);
    if (_type == ImageType::Filled && _fillAmount <= 0.0f) return;
    if (_type == ImageType::Filled && _fillMethod == FillMethod::Radial360 && _fillAmount < 1.0f) {
        PaintRadial(painter, rect, color);
        return;
    }
    if (_type == ImageType::Filled && _fillAmount < 1.0f) {
        // The full shape clipped to the filled part keeps rounded ends right.
        const UiRect filled = FilledRect(rect);
        painter.SetClip(true, context.clipped ? context.clip.Intersect(filled) : filled);
        painter.Image(texture, rect, uvMin, uvMax, color, rounding);
        // Puts the context's own clip back, so the narrowed one does not cut whatever is drawn
        // next.
        painter.SetClip(context.clipped, context.clip);
        return;
    }
    painter.Image(texture, rect, uvMin, uvMax, color, rounding);
}

void Image::PaintRadial(UiPainter& painter, const UiRect& rect, const glm::vec4& color) const {
    constexpr float kPi = 3.14159265358979f;
    const glm::vec2 c = rect.Center();
    const glm::vec2 h = rect.Size() * 0.5f;
    // The uv computation below divides by the size, so a flat rectangle has to stop here.
    if (h.x <= 0.0f || h.y <= 0.0f) return;
    const float starts[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};
    const float start = starts[std::clamp(_fillOrigin, 0, 3)];
    // With y up, a negative sweep turns clockwise.
    const float sweep = 2.0f * kPi * _fillAmount * (_fillClockwise ? -1.0f : 1.0f);
    // Angles along the sweep: even steps plus the rectangle's corners, so the edge stays straight.
    std::vector<float> angles;
    // One step for about every 5 degrees, and at least two for a tiny fill.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / (kPi / 36))));
    for (int i = 0; i <= steps; ++i) angles.push_back(start + sweep * static_cast<float>(i) / static_cast<float>(steps));
    // Angle from the centre to the upper right corner: for 200 by 100 it is atan2(50, 100), about
    // 27 degrees.
    const float corner = std::atan2(h.y, h.x);
    for (int k = -2; k <= 6; ++k) {
        for (float base : {corner, kPi - corner}) {
            const float a = base + static_cast<float>(k) * kPi;
            // The fraction of the sweep at which this angle lies, for either direction. The ends
            // are left out because the even steps already hold them.
            const float t = (a - start) / sweep;
            if (t > 0.0f && t < 1.0f) angles.push_back(a);
        }
    }
    // Sorted by fraction and not by angle, since a clockwise sweep runs through falling angles.
    std::sort(angles.begin(), angles.end(), [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
    std::vector<glm::vec2> points, uvs;
    const std::shared_ptr<Sprite>& sprite = ActiveSprite();
    const glm::vec2 uvMin = sprite ? sprite->uvMin : glm::vec2(0.0f);
    const glm::vec2 uvMax = sprite ? sprite->uvMax : glm::vec2(1.0f);
    for (float a : angles) {
        const glm::vec2 d(std::cos(a), std::sin(a));
        const float tx = std::abs(d.x) > 1e-6f ? h.x / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? h.y / std::abs(d.y) : 1e30f;
        // The nearer of the two side distances is where the ray leaves the rectangle. At angle 0
        // in a 200 by 100 rectangle, tx is 100 and ty is 1e30, so the point is the middle of the
        // right side.
        const glm::vec2 p = c + d * std::min(tx, ty);
        points.push_back(p);
        uvs.push_back(uvMin + (uvMax - uvMin) * ((p - rect.min) / rect.Size()));
    }
    // Clockwise sweeps wind the other way; the list does not cull, so either winding fills.
    painter.Fan(sprite ? sprite->texture : nullptr, c, (uvMin + uvMax) * 0.5f, points, uvs, color);
}

}  // namespace engine
