/*
 * Rasterises UTF-8 text into textures, using a TrueType face or, when _face is null, the
 * rectangles of stb_easy_font. RenderText decodes the text and runs Layout twice, first to measure
 * and then to fill a coverage image of that size plus a border; GrowOutline may widen that image
 * into a ring, and both are blended into the texture. MeasureText shares the same Layout and
 * height limits, so its result matches the text area of a rendered texture.
 */
#include "engine/render/Font.h"

#include <stb_truetype.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/FontLookup.h"
#include "engine/render/Texture.h"

namespace engine {

struct Font::Face {
    // The font info points into these bytes, so they must stay unchanged and live as long as it
    // does.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

namespace {

// The lead byte tells how many continuation bytes follow, and each of those adds six bits: C3 A9
// gives 3, then 3 * 64 + 0x29 = 0xE9.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // Lead bits 110, 1110 and 11110 announce one, two and three more bytes; -1 marks a byte
        // that cannot start a character.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1f) : extra == 2 ? (c & 0x0f) : (c & 0x07);
        // A sequence cut off by the end of the string fails here, before the loop below could read
        // past it.
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size() + (extra == 0 ? 1 : 0);
        if (ok && i + static_cast<size_t>(extra) >= s.size() && extra > 0) ok = false;
        for (int k = 1; ok && k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc >> 6) != 0x2) ok = false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');  // a broken byte becomes the replacement character
            // Moving on by a single byte keeps a good character after a broken one: C3 41 becomes
            // the replacement character and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// A coverage image, top row first.
struct Coverage {
    int width = 0, height = 0;
    std::vector<float> a;
    // Unchecked, so callers clip their coordinates first.
    float& At(int x, int y) { return a[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
    float Get(int x, int y) const {
        // Outside the image there is no ink, which lets the outline's taps reach over the edges.
        if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
        return a[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

constexpr float kBuiltinCellHeight = 12.0f;  // stb_easy_font's line height in its own units

// Lays the text out with the face (or the built-in font) at the scale; fills `cov` when given, else only measures.
glm::ivec2 Layout(const Font::Face* face, const std::u32string& text, float pixelHeight, int border, Coverage* cov) {
    if (!face) {
        std::string ascii;
        // Everything else, a newline included, turns into '?', so the text stays on one line and
        // its height is simply the pixel height.
        for (char32_t c : text) ascii.push_back(c >= 32 && c < 127 ? static_cast<char>(c) : '?');
        const float s = pixelHeight / kBuiltinCellHeight;
        const int w = static_cast<int>(std::ceil(static_cast<float>(stb_easy_font_width(ascii.data())) * s));
        const int h = static_cast<int>(std::ceil(pixelHeight));
        if (cov) {
            std::vector<char> buffer(ascii.size() * 270 + 64);
            unsigned char white[4] = {255, 255, 255, 255};
            const int quads = stb_easy_font_print(0, 0, ascii.data(), white, buffer.data(), static_cast<int>(buffer.size()));
            // Each quad: four vertices of (x, y, z floats, 4 colour bytes); axis-aligned rectangles.
            for (int q = 0; q < quads; ++q) {
                // A vertex takes 16 bytes and a quad 64, so offset 32 is the third vertex, the
                // corner opposite the first.
                const float* v0 = reinterpret_cast<const float*>(buffer.data() + q * 64);
                const float* v2 = reinterpret_cast<const float*>(buffer.data() + q * 64 + 32);
                // Left and top round down, right and bottom round up, so thin strokes do not
                // vanish: at scale 2.5 a bar from 1 to 2 fills columns 2 to 4.
                const int x0 = border + static_cast<int>(std::floor(v0[0] * s));
                const int y0 = border + static_cast<int>(std::floor((v0[1] + 1.5f) * s));
                const int x1 = border + static_cast<int>(std::ceil(v2[0] * s));
                const int y1 = border + static_cast<int>(std::ceil((v2[1] + 1.5f) * s));
                for (int y = std::max(y0, 0); y < std::min(y1, cov->height); ++y)
                    for (int x = std::max(x0, 0); x < std::min(x1, cov->width); ++x) cov->At(x, y) = 1.0f;
            }
        }
        return {w, h};
    }
    const stbtt_fontinfo& info = face->info;
    // Chosen so that ascent minus descent, with descent negative, spans pixelHeight.
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float baseline = static_cast<float>(ascent) * scale;
    float pen = 0.0f;
    std::vector<unsigned char> glyph;
    for (size_t i = 0; i < text.size(); ++i) {
        const int cp = static_cast<int>(text[i]);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, cp, &advance, &bearing);
        if (cov) {
            // The glyph is drawn at the pen's fraction and placed at its whole pixel: a pen at
            // 10.25 gives shift 0.25 and column 10 plus the glyph's own offset.
            const float shift = pen - std::floor(pen);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetCodepointBitmapBoxSubpixel(&info, cp, scale, scale, shift, 0.0f, &x0, &y0, &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            // A space has an empty box: nothing is drawn, but the pen still advances below.
            if (gw > 0 && gh > 0) {
                glyph.assign(static_cast<size_t>(gw) * static_cast<size_t>(gh), 0);
                stbtt_MakeCodepointBitmapSubpixel(&info, glyph.data(), gw, gh, gw, scale, scale, shift, 0.0f, cp);
                const int ox = border + static_cast<int>(std::floor(pen)) + x0;
                // y0 counts from the baseline and is negative above it, so adding it finds the
                // glyph's top row.
                const int oy = border + static_cast<int>(std::lround(baseline)) + y0;
                // Kerning may overlap neighbours: keep the larger coverage.
                for (int y = 0; y < gh; ++y)
                    for (int x = 0; x < gw; ++x) {
                        const int px = ox + x, py = oy + y;
                        // The measured width comes from pen advances, not from ink, so a glyph can
                        // hang over the box; what falls beyond the border is cut.
                        if (px < 0 || py < 0 || px >= cov->width || py >= cov->height) continue;
                        float& dst = cov->At(px, py);
                        dst = std::max(dst, glyph[static_cast<size_t>(y) * static_cast<size_t>(gw) + static_cast<size_t>(x)] / 255.0f);
                    }
            }
        }
        pen += static_cast<float>(advance) * scale;
        if (i + 1 < text.size())
            pen += static_cast<float>(stbtt_GetCodepointKernAdvance(&info, cp, static_cast<int>(text[i + 1]))) * scale;
    }
    return {static_cast<int>(std::ceil(pen)), static_cast<int>(std::ceil(static_cast<float>(ascent - descent) * scale))};
}

// Bounds the size of the image to allocate, and gives measuring and rendering the same height for
// the same request.
float SafeHeight(float px) { return std::isfinite(px) ? std::clamp(px, 1.0f, 1024.0f) : 64.0f; }

}  // namespace

std::shared_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("cannot open the font " + path);
        return nullptr;
    }
    auto face = std::make_shared<Face>();
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A negative index picks the first face, and an index the file does not have yields a negative
    // offset, refused below. Empty data is never handed to stb_truetype.
    const int offset = face->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->data.data(), std::max(faceIndex, 0));
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
        Debug::LogError("the font " + path + " is not a usable TrueType font");
        return nullptr;
    }
    // The constructor is private, so std::make_shared cannot be used here.
    std::shared_ptr<Font> font(new Font());
    // Only the pointer moves; the face stays in place, and with it the bytes its info points into.
    font->_face = std::move(face);
    font->_path = path;
    return font;
}

std::shared_ptr<Font> Font::Builtin() { return std::shared_ptr<Font>(new Font()); }

const std::shared_ptr<Font>& Font::Default() {
    // Runs once, on the first call. The outcome is kept for the life of the process, even when it
    // is the built-in font.
    static const std::shared_ptr<Font> font = [] {
        // The numbers were drawn in DejaVu Sans Bold; without it fontconfig offers the nearest bold sans.
        FontQuery query;
        query.pattern = "DejaVu Sans:bold";
        query.chars = U"0123456789";
        // Candidates come nearest first, and one that fails to load just passes the turn to the
        // next.
        for (const FontFace& face : FindSystemFonts(query))
            if (auto f = Load(face.path, face.faceIndex)) {
                Debug::Log("number font: " + face.Describe());
                return f;
            }
        Debug::LogWarning("number font: fontconfig found no usable font for \"" + query.pattern +
                          "\" with digits; numbers use the built-in blocky font. Install fonts-dejavu-core "
                          "(scripts/install-deps)");
        return Builtin();
    }();
    return font;
}

bool Font::HasGlyph(char32_t codepoint) const {
    if (!_face) return codepoint >= 32 && codepoint < 127;
    // Glyph index 0 is the font's "missing character" glyph.
    return stbtt_FindGlyphIndex(&_face->info, static_cast<int>(codepoint)) != 0;
}

glm::ivec2 Font::MeasureText(std::string_view utf8, float pixelHeight) const {
    return Layout(_face.get(), DecodeUtf8(utf8), SafeHeight(pixelHeight), 0, nullptr);
}

namespace {
// Each pixel of the ring takes the strongest fill around it, weakened by its distance. The taps are tried
// strongest first, so a pixel stops as soon as no farther tap can beat what it has, and pixels with no ink
// within the radius are skipped: labels with thick outlines took tens of milliseconds each otherwise.
struct Tap {
    // Offset from the pixel being computed to the one it samples.
    int dx, dy;
    float weight;
};

void GrowOutline(const Coverage& fill, float outline, Coverage& ring) {
    const int r = static_cast<int>(std::ceil(outline));
    std::vector<Tap> taps;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            // Full weight up to half a pixel inside the outline width, then a one-pixel fade: for
            // width 2, distance 1 weighs 1, distance 2 weighs 0.5, and from 2.5 on the tap is left
            // out.
            const float falloff =
                std::clamp(outline + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
            if (falloff > 0.0f) taps.push_back({dx, dy, falloff});
        }
    std::stable_sort(taps.begin(), taps.end(), [](const Tap& a, const Tap& b) { return a.weight > b.weight; });

    // inkNear: some inked pixel lies within r columns and r rows (summed-area counts of inked pixels).
    const int w = fill.width, h = fill.height;
    // One extra row and column of zeros spares the sums any special case at the top and left
    // edges.
    std::vector<int> sums(static_cast<size_t>(w + 1) * static_cast<size_t>(h + 1), 0);
    auto sum = [&](int x, int y) -> int& { return sums[static_cast<size_t>(y) * static_cast<size_t>(w + 1) + static_cast<size_t>(x)]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) sum(x + 1, y + 1) = (fill.Get(x, y) > 0.0f) + sum(x, y + 1) + sum(x + 1, y) - sum(x, y);
    auto inkNear = [&](int x, int y) {
        // The end is exclusive: x = 5 with r = 2 covers columns 3 to 7 and reads the sums at 3 and
        // 8.
        const int x0 = std::max(x - r, 0), x1 = std::min(x + r + 1, w);
        const int y0 = std::max(y - r, 0), y1 = std::min(y + r + 1, h);
        return sum(x1, y1) - sum(x0, y1) - sum(x1, y0) + sum(x0, y0) > 0;
    };

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float best = 0.0f;
            if (inkNear(x, y))
                for (const Tap& tap : taps) {
                    // Coverage is at most 1, so a tap can add no more than its own weight.
                    if (tap.weight <= best) break;
                    best = std::max(best, fill.Get(x + tap.dx, y + tap.dy) * tap.weight);
                }
            ring.At(x, y) = best;
        }
}
}  // namespace

std::shared_ptr<Texture2D> Font::RenderText(std::string_view utf8, const TextStyle& style) const {
    const float px = SafeHeight(style.pixelHeight);
    const float outline = std::isfinite(style.outlineWidth) ? std::clamp(style.outlineWidth, 0.0f, 64.0f) : 0.0f;
    // The outline's room comes on top of the padding on each side: padding 2 and width 1.5 give a
    // border of 4.
    const int border = std::clamp(style.padding, 0, 256) + static_cast<int>(std::ceil(outline));
    const std::u32string text = DecodeUtf8(utf8);
    // Measured without the border, which is added on both sides below.
    const glm::ivec2 size = Layout(_face.get(), text, px, 0, nullptr);

    Coverage fill;
    fill.width = std::max(size.x, 0) + 2 * border;
    fill.height = std::max(size.y, 0) + 2 * border;
    // Empty text without padding would otherwise give an image of no size.
    fill.width = std::max(fill.width, 1);
    fill.height = std::max(fill.height, 1);
    fill.a.assign(static_cast<size_t>(fill.width) * static_cast<size_t>(fill.height), 0.0f);
    Layout(_face.get(), text, px, border, &fill);

    // The outline: the fill grown by `outline` pixels with a soft edge.
    Coverage ring = fill;
    // The ring must be a separate image, since the fill is read around each pixel while the ring
    // is written.
    if (outline > 0.0f) GrowOutline(fill, outline, ring);

    auto texture = std::make_shared<Texture2D>(fill.width, fill.height);
    texture->SetName(std::string(utf8));
    const glm::vec4 tc = glm::clamp(style.color, 0.0f, 1.0f);
    const glm::vec4 oc = glm::clamp(style.outlineColor, 0.0f, 1.0f);
    for (int y = 0; y < fill.height; ++y)
        for (int x = 0; x < fill.width; ++x) {
            // Text over outline, straight alpha.
            const float fa = fill.Get(x, y) * tc.a;
            // The outline shows only through what the text leaves open: half-covered opaque white
            // text over a full black ring gives 0.5 and 0.5, an opaque mid grey.
            const float oa = (outline > 0.0f ? ring.Get(x, y) : 0.0f) * oc.a * (1.0f - fa);
            const float a = fa + oa;
            // Dividing by the total alpha undoes the weighting of the colours; clear pixels take
            // the text colour, which avoids dividing by zero.
            const glm::vec3 rgb = a > 0.0f ? (glm::vec3(tc) * fa + glm::vec3(oc) * oa) / a : glm::vec3(tc);
            // Coverage starts with the top row, so rows are written in reverse: row 0 goes to
            // height - 1.
            texture->SetPixel(x, fill.height - 1 - y, glm::vec4(rgb, a));
        }
    texture->Apply();
    return texture;
}

}  // namespace engine
