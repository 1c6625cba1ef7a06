#include "engine/ui/Text.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/ui/UiFont.h"
#include "engine/ui/UiFontAtlas.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

struct Line {
    const char* begin;
    const char* end;
    float width;
};

float PixelSizeOf(float fontSize, const PaintContext& context) {
    return fontSize * std::abs(context.frame.scale.y);
}

// The text with what an input method is composing inserted at the caret; `caretByte` is where the caret is in
// it, npos without a caret.
std::string ShownText(const std::string& text, int caret, const std::string& composition, size_t& caretByte) {
    std::string shown = text;
    caretByte = std::string::npos;
    if (caret >= 0) {
        caretByte = utf8::ByteOffset(text, caret);
        shown.insert(caretByte, composition);
    }
    return shown;
}

// The lines at each newline and, with a wrap width, at the spaces that keep each line within it. The spaces
// at a wrap belong to neither line.
std::vector<Line> BreakLines(const ImFont& font, float px, const std::string& shown, float wrapWidth) {
    const float scale = px / font.FontSize;
    std::vector<Line> lines;
    const char* s = shown.data();
    const char* end = s + shown.size();
    while (true) {
        const char* nl = std::find(s, end, '\n');
        const char* lineEnd = nl;
        while (true) {
            const char* cut = lineEnd;
            if (wrapWidth > 0.0f) {
                cut = font.CalcWordWrapPositionA(scale, s, lineEnd, wrapWidth);
                if (cut == s && s < lineEnd) cut = s + 1;  // a word wider than the line
            }
            const char* trimmed = cut;
            while (trimmed > s && trimmed[-1] == ' ' && cut != lineEnd) --trimmed;
            lines.push_back({s, trimmed, font.CalcTextSizeA(px, FLT_MAX, 0.0f, s, trimmed).x});
            s = cut;
            while (s < lineEnd && *s == ' ' && cut != lineEnd) ++s;
            if (s >= lineEnd) break;
        }
        if (nl == end) break;
        s = nl + 1;
    }
    return lines;
}

// The top edge (y up) of a block of this height in the rectangle, for the anchor's row (upper, middle, lower).
float BlockTop(const UiRect& rect, int row, float blockHeight) {
    if (row == 1) return rect.Center().y + blockHeight * 0.5f;
    if (row == 2) return rect.min.y + blockHeight;
    return rect.max.y;
}

// The left edge of a line of this width in the rectangle, for the anchor's column (left, centre, right).
float LineLeft(const UiRect& rect, int column, float width) {
    if (column == 1) return rect.Center().x - width * 0.5f;
    if (column == 2) return rect.max.x - width;
    return rect.min.x;
}

// The outline is the line drawn eight times around its place, under the line itself.
void DrawLine(UiPainter& painter, ImFont* font, float px, glm::vec2 pos, const Line& line, const glm::vec4& color,
              float outline, const glm::vec4& outlineColor) {
    if (outline > 0.0f)
        for (int k = 0; k < 8; ++k) {
            const float ang = static_cast<float>(k) * 0.785398f;
            painter.Text(font, px, pos + glm::vec2(std::cos(ang), std::sin(ang)) * outline, outlineColor, line.begin,
                         line.end);
        }
    painter.Text(font, px, pos, color, line.begin, line.end);
}

// Where the caret stands on a line drawn at `pos` that holds it, after the composition that follows it
// (underlined: the input method is still composing it).
glm::vec2 PlaceCaret(UiPainter& painter, const ImFont& font, float px, glm::vec2 pos, const Line& line,
                     const char* caret, size_t compositionBytes, const glm::vec4& color) {
    glm::vec2 caretPos = pos + glm::vec2(font.CalcTextSizeA(px, FLT_MAX, 0.0f, line.begin, caret).x, 0.0f);
    if (compositionBytes > 0) {
        const float w = font.CalcTextSizeA(px, FLT_MAX, 0.0f, caret, caret + compositionBytes).x;
        painter.FillRect({caretPos + glm::vec2(0.0f, -px - 2.0f), caretPos + glm::vec2(w, -px)}, color);
        caretPos.x += w;
    }
    return caretPos;
}

// A bar one line high, its top-left at `pos`.
void DrawCaret(UiPainter& painter, glm::vec2 pos, float px, const glm::vec4& color) {
    const float w = std::max(1.0f, std::round(px * 0.06f));
    painter.FillRect({pos + glm::vec2(0.0f, -px), pos + glm::vec2(w, 0.0f)}, color);
}

}  // namespace

const std::shared_ptr<UiFont>& Text::Font() const { return _font ? _font : UiFont::Default(); }

void Text::PreparePaint(UiPainter& painter, const PaintContext& context) {
    const float px = PixelSizeOf(_fontSize, context);
    painter.Fonts().Require(Font(), px, _text);
    if (!_composition.empty()) painter.Fonts().Require(Font(), px, _composition);
}

void Text::Paint(UiPainter& painter, const PaintContext& context) {
    const glm::vec4 color = DrawColor(context.alpha);
    if (color.a <= 0.0f) return;
    float px = PixelSizeOf(_fontSize, context);
    ImFont* font = painter.Fonts().Find(Font().get(), px);
    if (!font || px < 1.0f) return;
    const UiRect rect = context.frame.ScreenRect();

    size_t caretByte = std::string::npos;
    const std::string shown = ShownText(_text, _caret, _composition, caretByte);
    const char* caret = caretByte == std::string::npos ? nullptr : shown.data() + caretByte;
    std::vector<Line> lines = BreakLines(*font, px, shown, _wrap ? std::max(1.0f, rect.Width()) : 0.0f);
    if (_shrinkToFit && !_wrap) {
        float widest = 0.0f;
        for (const Line& line : lines) widest = std::max(widest, line.width);
        // The face baked at the asked size draws the smaller size scaled; a slight shrink stays sharp enough.
        if (widest > rect.Width() && rect.Width() > 0.0f) {
            const float fit = rect.Width() / widest;
            px *= fit;
            for (Line& line : lines) line.width *= fit;
        }
    }

    const float lineHeight = px * _lineSpacing;
    const float blockHeight = px + lineHeight * static_cast<float>(lines.size() - 1);
    const int column = static_cast<int>(_alignment) % 3, row = static_cast<int>(_alignment) / 3;
    const float top = BlockTop(rect, row, blockHeight);
    const float outline = _outlineWidth * std::abs(context.frame.scale.y);
    glm::vec4 outlineColor = _outlineColor;
    outlineColor.a *= context.alpha;

    std::optional<glm::vec2> caretPos;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        // Whole pixels keep the glyphs crisp.
        const glm::vec2 pos(std::round(LineLeft(rect, column, line.width)),
                            std::round(top - lineHeight * static_cast<float>(i)));
        DrawLine(painter, font, px, pos, line, color, outline, outlineColor);
        if (caret && !caretPos && caret >= line.begin && caret <= line.end)
            caretPos = PlaceCaret(painter, *font, px, pos, line, caret, _composition.size(), color);
    }
    if (caret) {
        glm::vec4 caretColor = _caretColor;
        caretColor.a *= context.alpha;
        DrawCaret(painter, caretPos.value_or(glm::vec2(column == 1 ? rect.Center().x : rect.min.x, top)), px,
                  caretColor);
    }
}

}  // namespace engine
