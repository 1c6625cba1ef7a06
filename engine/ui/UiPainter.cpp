/*
 * Turns rectangles, images, fans and text given in y-up target pixels into one ImGui draw list.
 * Begin has to come first for each picture, once the font atlas is built, because it copies the
 * atlas's white pixel and font into the shared data the list draws from. Textures travel through
 * the list as numbers, one-based positions in a table that Begin restarts, and TextureOf turns
 * them back. A rectangle with its own material leaves just a marker in the list, so it keeps its
 * place among the other shapes.
 */
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/Texture.h"
#include "engine/ui/UiFontAtlas.h"

namespace engine {

namespace {
// Does nothing when called: its address makes UserCallback non-null, which is how
// UiRenderer::BuildBatches recognises a custom rectangle.
void CustomMarker(const ImDrawList*, const ImDrawCmd*) {}
}  // namespace

UiPainter::UiPainter(UiFontAtlas& fonts) : _fonts(fonts), _list(&_shared) {
    _shared.InitialFlags = ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedFill |
                           ImDrawListFlags_AllowVtxOffset;
    _shared.CurveTessellationTol = 1.25f;
    _shared.SetCircleTessellationMaxError(0.3f);
}

ImU32 UiPainter::Pack(const glm::vec4& color) {
    // Clamping keeps a channel from spilling into its neighbour's bits, and the added half makes
    // the cast round: 0.5 gives 127.5 + 0.5 = 128, while 1.0 gives 255.5 and is cut to 255.
    const glm::vec4 c = glm::clamp(color, 0.0f, 1.0f) * 255.0f + 0.5f;
    return IM_COL32(static_cast<int>(c.r), static_cast<int>(c.g), static_cast<int>(c.b), static_cast<int>(c.a));
}

void UiPainter::Begin(glm::vec2 targetSize) {
    _target = glm::max(targetSize, glm::vec2(1.0f));
    _textures.clear();
    _customs.clear();
    _textures.push_back(_fonts.Texture());
    ImFontAtlas& atlas = _fonts.Atlas();
    // Id 1 matches the atlas's place at the front of _textures, so the atlas must be pushed before
    // any other texture.
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));
    _shared.TexUvWhitePixel = atlas.TexUvWhitePixel;
    _shared.TexUvLines = atlas.TexUvLines;
    _shared.Font = atlas.Fonts.empty() ? nullptr : atlas.Fonts[0];
    _shared.FontSize = _shared.Font ? _shared.Font->FontSize : 13.0f;
    _shared.ClipRectFullscreen = ImVec4(0.0f, 0.0f, _target.x, _target.y);
    // The reset empties the clip and texture stacks too, so both need a first entry before a shape
    // is added.
    _list._ResetForNewFrame();
    _list.PushClipRectFullScreen();
    _list.PushTextureID(atlas.TexID);
    _clipped = false;
}

ImTextureID UiPainter::IdOf(const std::shared_ptr<Texture>& texture) {
    if (!texture) return _fonts.Atlas().TexID;  // the atlas holds a white pixel for plain colours
    for (size_t i = 0; i < _textures.size(); ++i)
        if (_textures[i] == texture) return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(i + 1));
    // The id is the size after the push: with just the atlas in the table, the first new texture
    // lands at index 1 and gets id 2. The table keeps the texture alive until the next Begin.
    _textures.push_back(texture);
    return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(_textures.size()));
}

const std::shared_ptr<Texture>& UiPainter::TextureOf(ImTextureID id) const {
    const auto index = static_cast<size_t>(reinterpret_cast<intptr_t>(id));
    if (index >= 1 && index <= _textures.size()) return _textures[index - 1];
    // An id outside the table falls back to the atlas; this needs an earlier Begin, since the
    // table is empty before it.
    return _textures.front();
}

void UiPainter::SetClip(bool clipped, const UiRect& clip) {
    // An unchanged clip is left alone, so neighbouring shapes can stay in one draw command.
    if (clipped == _clipped && (!clipped || (clip.min == _clip.min && clip.max == _clip.max))) return;
    _list.PopClipRect();
    if (clipped) {
        // The flip swaps top and bottom: in a target 600 high, a clip from y 100 to 300 becomes
        // 300 to 500 in the list.
        const ImVec2 a = ToList({clip.min.x, clip.max.y});
        const ImVec2 b = ToList({clip.max.x, clip.min.y});
        _list.PushClipRect(a, b, false);
    } else {
        _list.PushClipRectFullScreen();
    }
    _clipped = clipped;
    _clip = clip;
}

void UiPainter::FillRect(const UiRect& rect, const glm::vec4& color, float rounding) {
    if (color.a <= 0.0f || rect.Width() <= 0.0f || rect.Height() <= 0.0f) return;
    // Corners cannot exceed half the shorter side: a 100 by 20 rectangle asked for rounding 15
    // gets 10.
    rounding = std::min(rounding, std::min(rect.Width(), rect.Height()) * 0.5f);
    _list.AddRectFilled(ToList({rect.min.x, rect.max.y}), ToList({rect.max.x, rect.min.y}), Pack(color), rounding,
                        rounding > 0.0f ? ImDrawFlags_RoundCornersAll : ImDrawFlags_None);
}

void UiPainter::StrokeRect(const UiRect& rect, const glm::vec4& color, float rounding, float thickness) {
    if (color.a <= 0.0f || thickness <= 0.0f) return;
    rounding = std::min(rounding, std::min(rect.Width(), rect.Height()) * 0.5f);
    _list.AddRect(ToList({rect.min.x, rect.max.y}), ToList({rect.max.x, rect.min.y}), Pack(color), rounding,
                  rounding > 0.0f ? ImDrawFlags_RoundCornersAll : ImDrawFlags_None, thickness);
}

void UiPainter::Image(const std::shared_ptr<Texture>& texture, const UiRect& rect, glm::vec2 uvMin,
                      glm::vec2 uvMax, const glm::vec4& color, float rounding) {
    if (!texture) {
        FillRect(rect, color, rounding);
        return;
    }
    if (color.a <= 0.0f) return;
    rounding = std::min(rounding, std::min(rect.Width(), rect.Height()) * 0.5f);
    const ImVec2 a = ToList({rect.min.x, rect.max.y}), b = ToList({rect.max.x, rect.min.y});
    const ImVec2 ua = UvToList({uvMin.x, uvMax.y}), ub = UvToList({uvMax.x, uvMin.y});
    if (rounding > 0.0f) {
        _list.AddImageRounded(IdOf(texture), a, b, ua, ub, Pack(color), rounding, ImDrawFlags_RoundCornersAll);
    } else {
        _list.AddImage(IdOf(texture), a, b, ua, ub, Pack(color));
    }
}

void UiPainter::Fan(const std::shared_ptr<Texture>& texture, glm::vec2 center, glm::vec2 centerUv,
                    const std::vector<glm::vec2>& points, const std::vector<glm::vec2>& uvs, const glm::vec4& color) {
    if (points.size() < 2 || uvs.size() != points.size() || color.a <= 0.0f) return;
    const bool textured = texture != nullptr;
    const ImTextureID id = IdOf(texture);
    _list.PushTextureID(id);
    const ImU32 col = Pack(color);
    const ImVec2 white = _shared.TexUvWhitePixel;
    const int n = static_cast<int>(points.size());
    // The counts must match the writes below exactly: 4 points take 5 vertices and 9 indices.
    // Reserving may also start a new vertex offset and restart the index count, so base is read
    // afterwards.
    _list.PrimReserve((n - 1) * 3, n + 1);
    const auto base = static_cast<ImDrawIdx>(_list._VtxCurrentIdx);
    _list.PrimWriteVtx(ToList(center), textured ? UvToList(centerUv) : white, col);
    for (int i = 0; i < n; ++i)
        _list.PrimWriteVtx(ToList(points[static_cast<size_t>(i)]),
                           textured ? UvToList(uvs[static_cast<size_t>(i)]) : white, col);
    // The last point is not joined to the first; a closed shape has to repeat its first point at
    // the end.
    for (int i = 0; i < n - 1; ++i) {
        _list.PrimWriteIdx(base);
        _list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
        _list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + i));
    }
    _list.PopTextureID();
}

void UiPainter::Custom(const CustomDraw& draw) {
    _customs.push_back(draw);
    // The clip is stored here, y up, because the renderer takes it from this record and not from
    // the list's command.
    _customs.back().clip = _clipped ? _clip : UiRect{glm::vec2(0.0f), _target};
    _list.AddCallback(&CustomMarker, reinterpret_cast<void*>(static_cast<intptr_t>(_customs.size())));
    // A callback command must not take the following shapes with it.
    _list.AddDrawCmd();
}

void UiPainter::Text(ImFont* font, float pixelSize, glm::vec2 topLeft, const glm::vec4& color, const char* begin,
                     const char* end) {
    if (!font || color.a <= 0.0f || begin == end) return;
    _list.AddText(font, pixelSize, ToList(topLeft), Pack(color), begin, end);
}

}  // namespace engine
