#include "engine/ui/Text.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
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
    const float px = PixelSizeOf(_fontSize, context);
    ImFont* font = painter.Fonts().Find(Font().get(), px);
    if (!font || px < 1.0f) return;
    const UiRect rect = context.frame.ScreenRect();

    // What is shown: the text with any composition inserted at the caret.
    std::string shown = _text;
    size_t caretByte = std::string::npos;
    if (_caret >= 0) {
        caretByte = utf8::ByteOffset(_text, _caret);
        shown.insert(caretByte, _composition);
    }
    const float scale = px / font->FontSize;
    const float wrapWidth = _wrap ? std::max(1.0f, rect.Width()) : 0.0f;
    std::vector<Line> lines;
    const char* s = shown.data();
    const char* end = s + shown.size();
    while (true) {
        const char* nl = std::find(s, end, '\n');
        const char* lineEnd = nl;
        while (true) {
            const char* cut = lineEnd;
            if (wrapWidth > 0.0f) {
                cut = font->CalcWordWrapPositionA(scale, s, lineEnd, wrapWidth);
                if (cut == s && s < lineEnd) cut = s + 1;  // a word wider than the line
            }
            const char* trimmed = cut;
            while (trimmed > s && trimmed[-1] == ' ' && cut != lineEnd) --trimmed;
            lines.push_back({s, trimmed, font->CalcTextSizeA(px, FLT_MAX, 0.0f, s, trimmed).x});
            s = cut;
            while (s < lineEnd && *s == ' ' && cut != lineEnd) ++s;
            if (s >= lineEnd) break;
        }
        if (nl == end) break;
        s = nl + 1;
    }

    const float lineHeight = px * _lineSpacing;
    const float blockHeight = px + lineHeight * static_cast<float>(lines.size() - 1);
    const int a = static_cast<int>(_alignment);
    const int column = a % 3, row = a / 3;
    float top = rect.max.y;  // y up: the block's top edge
    if (row == 1) top = rect.Center().y + blockHeight * 0.5f;
    if (row == 2) top = rect.min.y + blockHeight;
    const float outline = _outlineWidth * std::abs(context.frame.scale.y);

    glm::vec2 caretPos(0.0f);
    bool caretFound = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        float left = rect.min.x;
        if (column == 1) left = rect.Center().x - line.width * 0.5f;
        if (column == 2) left = rect.max.x - line.width;
        // Whole pixels keep the glyphs crisp.
        const glm::vec2 pos(std::round(left), std::round(top - lineHeight * static_cast<float>(i)));
        if (outline > 0.0f) {
            glm::vec4 oc = _outlineColor;
            oc.a *= context.alpha;
            for (int k = 0; k < 8; ++k) {
                const float ang = static_cast<float>(k) * 0.785398f;
                painter.Text(font, px, pos + glm::vec2(std::cos(ang), std::sin(ang)) * outline, oc, line.begin,
                             line.end);
            }
        }
        painter.Text(font, px, pos, color, line.begin, line.end);
        if (caretByte != std::string::npos && !caretFound) {
            const char* target = shown.data() + caretByte;
            if (target >= line.begin && target <= line.end) {
                caretFound = true;
                const float before = font->CalcTextSizeA(px, FLT_MAX, 0.0f, line.begin, target).x;
                caretPos = pos + glm::vec2(before, 0.0f);
                if (!_composition.empty()) {
                    // Underline what the input method is still composing.
                    const float w = font->CalcTextSizeA(px, FLT_MAX, 0.0f, target, target + _composition.size()).x;
                    painter.FillRect({caretPos + glm::vec2(0.0f, -px - 2.0f), caretPos + glm::vec2(w, -px)}, color);
                    caretPos.x += w;
                }
            }
        }
    }
    if (caretByte != std::string::npos) {
        if (!caretFound) caretPos = {column == 1 ? rect.Center().x : rect.min.x, top};
        glm::vec4 cc = _caretColor;
        cc.a *= context.alpha;
        const float w = std::max(1.0f, std::round(px * 0.06f));
        painter.FillRect({caretPos + glm::vec2(0.0f, -px), caretPos + glm::vec2(w, 0.0f)}, cc);
    }
}

}  // namespace engine
