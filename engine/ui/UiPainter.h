// Builds the shapes of one canvas into a Dear ImGui draw list (its tessellation gives anti-aliased rounded
// rectangles and glyph quads). Points come in screen pixels with y up; the list holds them with y down.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <imgui.h>
#include <imgui_internal.h>

#include "engine/ui/RectTransform.h"

namespace engine {

class Material;
class Texture;
class UiFontAtlas;

class UiPainter {
public:
    // A rectangle drawn with a material of its own, between the list's commands.
    struct CustomDraw {
        std::shared_ptr<Material> material;
        std::shared_ptr<Texture> texture;
        UiRect rect;
        glm::vec2 uvMin{0.0f}, uvMax{1.0f};
        glm::vec4 color{1.0f};
        UiRect clip;
    };

    explicit UiPainter(UiFontAtlas& fonts);

    // Starts a new picture for a target of this many pixels.
    void Begin(glm::vec2 targetSize);

    void FillRect(const UiRect& rect, const glm::vec4& color, float rounding = 0.0f);
    void StrokeRect(const UiRect& rect, const glm::vec4& color, float rounding, float thickness);
    // uv in texture space (v up); null texture draws the colour.
    void Image(const std::shared_ptr<Texture>& texture, const UiRect& rect, glm::vec2 uvMin, glm::vec2 uvMax,
               const glm::vec4& color, float rounding = 0.0f);
    // A triangle fan from the centre through the points, textured by the given uvs (v up).
    void Fan(const std::shared_ptr<Texture>& texture, glm::vec2 center, glm::vec2 centerUv,
             const std::vector<glm::vec2>& points, const std::vector<glm::vec2>& uvs, const glm::vec4& color);
    void Custom(const CustomDraw& draw);
    // Text at a baseline-free top-left position (y up: the top edge of the line box).
    void Text(ImFont* font, float pixelSize, glm::vec2 topLeft, const glm::vec4& color, const char* begin,
              const char* end);

    // Everything after this is clipped to the rectangle (or unclipped).
    void SetClip(bool clipped, const UiRect& clip);

    UiFontAtlas& Fonts() { return _fonts; }
    ImDrawList& List() { return _list; }
    const std::vector<std::shared_ptr<Texture>>& Textures() const { return _textures; }
    const std::vector<CustomDraw>& Customs() const { return _customs; }
    glm::vec2 TargetSize() const { return _target; }

    // The texture behind a list command's id.
    const std::shared_ptr<Texture>& TextureOf(ImTextureID id) const;
    static ImU32 Pack(const glm::vec4& color);
    ImVec2 ToList(glm::vec2 p) const { return {p.x, _target.y - p.y}; }
    // uv with v up (texture rows) as the list's uv.
    static ImVec2 UvToList(glm::vec2 uv) { return {uv.x, 1.0f - uv.y}; }

private:
    ImTextureID IdOf(const std::shared_ptr<Texture>& texture);

    UiFontAtlas& _fonts;
    ImDrawListSharedData _shared;
    ImDrawList _list;
    glm::vec2 _target{1.0f};
    std::vector<std::shared_ptr<Texture>> _textures;  // id n+1 is _textures[n]; id 1 is the font atlas
    std::vector<CustomDraw> _customs;
    bool _clipped = false;
    UiRect _clip;
};

}  // namespace engine
