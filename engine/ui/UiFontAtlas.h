// The glyphs the interface draws, baked by Dear ImGui's font atlas into one texture of bounded size.
//
// A face is one font at one pixel size, and holds only the characters that texts drew with it (a full CJK set
// would not fit a texture). The sizes are bounded: text whose size is moving (a pop, a pulse, a tween of its
// scale) is drawn from a fixed ladder of sizes, the next larger one scaled down; text that keeps a size for a
// while gets that exact size baked, for crisp glyphs, within a fixed budget of such faces. Something new to
// bake makes the atlas rebuild before the next paint. When the characters in use do not fit the texture
// limit (the device's, and our own cap), the atlas first forgets what no text shows now, then stops baking
// the largest sizes (larger text is drawn scaled up), and as a last resort shows characters it cannot fit as
// the replacement mark; each step is logged once.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <imgui.h>

namespace engine {

class Texture2D;
class UiFont;

class UiFontAtlas {
public:
    // The sizes baked for text in motion (about 19% apart, closer at the small end where a pixel shows).
    static constexpr std::array<int, 21> kLadder = {6,  8,  10, 12, 14, 16, 19,  22,  26,  32, 38,
                                                    45, 54, 64, 76, 90, 108, 128, 152, 180, 216};
    // Exact sizes baked for text that holds its size, at most this many at once over all fonts.
    static constexpr int kMaxSteadyFaces = 16;
    // A size asked for in this many frames in a row is steady.
    static constexpr int kSteadyFrames = 30;
    // Our own cap on the texture's width and height, below any device's limit: 64 MiB of RGBA at most.
    static constexpr int kMaxSide = 4096;

    UiFontAtlas();
    ~UiFontAtlas();
    UiFontAtlas(const UiFontAtlas&) = delete;
    UiFontAtlas& operator=(const UiFontAtlas&) = delete;

    // Starts a frame: what texts ask for from now on counts as shown in this frame.
    void NextFrame();
    // The device's largest texture side (0: unknown, our own cap holds).
    void SetDeviceLimit(int maxTextureSize);
    // The largest width or height the texture may take.
    int SideLimit() const;

    // Asks for the text's characters in the font at this pixel size.
    void Require(const std::shared_ptr<UiFont>& font, float pixelSize, std::string_view utf8);
    // Rebuilds when something new was asked for; true when the texture changed.
    bool BuildIfNeeded();
    // The face to draw the font at this pixel size with (ImGui scales it to the size); null before the first
    // build. The same choice as Require's in the same frame.
    ImFont* Find(const UiFont* font, float pixelSize) const;

    const std::shared_ptr<Texture2D>& Texture() const { return _texture; }
    ImFontAtlas& Atlas() { return _atlas; }
    // Faces baked now (ladder and steady ones, every font).
    int FaceCount() const { return static_cast<int>(_faces.size()); }
    int SteadyFaceCount() const;
    // Times the texture was rebuilt.
    int BuildCount() const { return _builds; }

private:
    struct Face {
        std::shared_ptr<UiFont> font;
        int size = 0;
        bool steady = false;  // an exact size kept for text that holds it; ladder faces are not
        uint64_t lastUsed = 0;
        std::unordered_map<ImWchar, uint64_t> glyphs;  // character -> the last frame a text asked for it
        ImVector<ImWchar> ranges;                      // read by ImGui while it builds
        ImFont* imFont = nullptr;
    };
    struct Streak {
        const UiFont* font;
        int size;
        uint64_t last;
        int frames;
    };

    enum class BakeResult { Fits, TooLarge, Retry, Failed };

    Face* FindFace(const UiFont* font, int size, bool steady) const;
    bool IsSteady(const UiFont* font, int size) const;
    int ExactSize(float pixelSize) const;
    int LadderSize(float pixelSize) const;
    // The face Require and Find pick for the size (null when it is not made yet), and its size.
    Face* Choose(const UiFont* font, float pixelSize, int& size, bool& steady) const;
    void Promote(const std::shared_ptr<UiFont>& font, int size);
    // One attempt at the texture with every face.
    BakeResult Bake();
    // Makes what is asked for smaller after an attempt that did not fit; false when nothing more can go.
    bool Shrink();

    ImFontAtlas _atlas;
    std::shared_ptr<Texture2D> _texture;
    std::vector<std::unique_ptr<Face>> _faces;
    std::vector<Streak> _streaks;
    std::unordered_set<ImWchar> _refused;  // characters that could not fit even at the smallest size
    std::unordered_set<const UiFont*> _broken;  // font files stb_truetype could not read
    uint64_t _frame = 0;
    int _deviceLimit = 0;
    int _sizeCap = kLadder.back();
    int _builds = 0;
    bool _dirty = true;
    bool _loggedCap = false;
    bool _loggedRefused = false;
    bool _loggedFallback = false;
};

}  // namespace engine
