// A coloured or textured rectangle, optionally with rounded corners, that can be partly filled (bars, timers).
#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture2D;

// A part of a texture: uv of the lower-left and upper-right corners (v up, as Texture2D rows are stored).
struct Sprite {
    std::shared_ptr<Texture2D> texture;
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};

    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> texture);
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    // Null draws a plain colour.
    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
    // Shown instead of the sprite while set (a button's sprite transition).
    void SetOverrideSprite(std::shared_ptr<Sprite> sprite) { _override = std::move(sprite); }
    const std::shared_ptr<Sprite>& ActiveSprite() const { return _override ? _override : _sprite; }

    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial: 0 bottom, 1 right, 2 top, 3 left.
    int GetFillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    // Corner radius in layout units; 0 is square.
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { _cornerRadius = radius; }

    // The screen rectangle that a horizontal or vertical fill covers (the whole rectangle otherwise).
    UiRect FilledRect(const UiRect& rect) const;

    void Paint(UiPainter& painter, const PaintContext& context) override;

private:
    void PaintRadial(UiPainter& painter, const UiRect& rect, const glm::vec4& color) const;

    std::shared_ptr<Sprite> _sprite;
    std::shared_ptr<Sprite> _override;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    float _fillAmount = 1.0f;
    bool _fillClockwise = true;
    float _cornerRadius = 0.0f;
};

}  // namespace engine
