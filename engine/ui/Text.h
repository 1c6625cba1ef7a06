// A text label: UTF-8 text in a font at a size, colour, alignment in its rectangle, optional outline and wrap.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class UiFont;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                        LowerCenter, LowerRight };

class Text final : public Graphic {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // Null uses UiFont::Default().
    const std::shared_ptr<UiFont>& Font() const;
    void SetFont(std::shared_ptr<UiFont> font) { _font = std::move(font); }
    // Line height in layout units.
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size > 1.0f ? size : 1.0f; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor anchor) { _alignment = anchor; }
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing) { _lineSpacing = spacing; }
    // Break lines at spaces to fit the rectangle's width.
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }
    // Draw smaller when the widest line is wider than the rectangle, so a count that grows (coins, a score)
    // stays in its place instead of running into its neighbours.
    bool ShrinkToFit() const { return _shrinkToFit; }
    void SetShrinkToFit(bool shrink) { _shrinkToFit = shrink; }
    // Outline width in layout units; 0 draws none.
    void SetOutline(const glm::vec4& color, float width) { _outlineColor = color, _outlineWidth = width; }
    glm::vec4 OutlineColor() const { return _outlineColor; }
    float OutlineWidth() const { return _outlineWidth; }

    // An editing caret before code point `index` (-1: none) and text being composed by an input method, shown
    // at the caret but not part of the text. Set by input fields.
    void SetCaret(int index, const glm::vec4& color) { _caret = index, _caretColor = color; }
    void SetComposition(std::string composing) { _composition = std::move(composing); }

    void PreparePaint(UiPainter& painter, const PaintContext& context) override;
    void Paint(UiPainter& painter, const PaintContext& context) override;

private:
    std::string _text;
    std::shared_ptr<UiFont> _font;
    float _fontSize = 40.0f;
    TextAnchor _alignment = TextAnchor::MiddleCenter;
    float _lineSpacing = 1.0f;
    bool _wrap = false;
    bool _shrinkToFit = false;
    glm::vec4 _outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float _outlineWidth = 0.0f;
    int _caret = -1;
    glm::vec4 _caretColor{1.0f};
    std::string _composition;
};

}  // namespace engine
