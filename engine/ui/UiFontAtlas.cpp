#include "engine/ui/UiFontAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

// Every face has these, so that ImGui can draw a character it lacks as the replacement mark.
constexpr ImWchar kAlways[] = {0x20, '?', 0xFFFD};

bool InLadder(int size) {
    return std::binary_search(UiFontAtlas::kLadder.begin(), UiFontAtlas::kLadder.end(), size);
}

std::string Side(int limit) { return std::to_string(limit) + "x" + std::to_string(limit); }

}  // namespace

UiFontAtlas::UiFontAtlas() : _texture(std::make_shared<Texture2D>(1, 1)) {
    _texture->SetName("UiFontAtlas");
    // The texture may take any height (a power of two would waste up to half of it); the interface draws no
    // ImGui mouse cursors, whose images would need a texture 217 pixels wide.
    _atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight | ImFontAtlasFlags_NoMouseCursors;
}

UiFontAtlas::~UiFontAtlas() = default;

void UiFontAtlas::NextFrame() {
    ++_frame;
    // A size not asked for in the last frame has lost its streak.
    std::erase_if(_streaks, [&](const Streak& s) { return s.last + 1 < _frame; });
}

void UiFontAtlas::SetDeviceLimit(int maxTextureSize) {
    if (maxTextureSize == _deviceLimit) return;
    _deviceLimit = std::max(0, maxTextureSize);
    _dirty = true;
}

int UiFontAtlas::SideLimit() const { return _deviceLimit > 0 ? std::min(kMaxSide, _deviceLimit) : kMaxSide; }

int UiFontAtlas::SteadyFaceCount() const {
    return static_cast<int>(std::count_if(_faces.begin(), _faces.end(), [](const auto& f) { return f->steady; }));
}

UiFontAtlas::Face* UiFontAtlas::FindFace(const UiFont* font, int size, bool steady) const {
    for (const auto& f : _faces)
        if (f->font.get() == font && f->size == size && f->steady == steady) return f.get();
    return nullptr;
}

bool UiFontAtlas::IsSteady(const UiFont* font, int size) const {
    for (const Streak& s : _streaks)
        if (s.font == font && s.size == size) return s.frames >= kSteadyFrames && s.last + 1 >= _frame;
    return false;
}

int UiFontAtlas::ExactSize(float pixelSize) const {
    const float px = pixelSize > 0.0f ? std::min(pixelSize, 4096.0f) : 0.0f;  // also NaN
    return std::clamp(static_cast<int>(std::lround(px)), kLadder.front(), _sizeCap);
}

int UiFontAtlas::LadderSize(float pixelSize) const {
    // The next larger size, scaled down when drawn; a hair of slack so that 32.0001 still takes 32.
    for (int size : kLadder)
        if (size >= _sizeCap || static_cast<float>(size) >= pixelSize - 1e-3f) return std::min(size, _sizeCap);
    return _sizeCap;
}

UiFontAtlas::Face* UiFontAtlas::Choose(const UiFont* font, float pixelSize, int& size, bool& steady) const {
    const int exact = ExactSize(pixelSize);
    if (IsSteady(font, exact)) {
        if (Face* f = FindFace(font, exact, true)) {
            size = exact, steady = true;
            return f;
        }
        if (InLadder(exact)) {
            size = exact, steady = false;
            return FindFace(font, exact, false);
        }
    }
    size = LadderSize(pixelSize), steady = false;
    return FindFace(font, size, false);
}

void UiFontAtlas::Promote(const std::shared_ptr<UiFont>& font, int size) {
    if (SteadyFaceCount() >= kMaxSteadyFaces) {
        // Make room by the steady face shown longest ago, if no text shows it now; else the text stays on the
        // ladder.
        auto oldest = _faces.end();
        for (auto it = _faces.begin(); it != _faces.end(); ++it)
            if ((*it)->steady && (*it)->lastUsed + 1 < _frame &&
                (oldest == _faces.end() || (*it)->lastUsed < (*oldest)->lastUsed))
                oldest = it;
        if (oldest == _faces.end()) return;
        _faces.erase(oldest);
    }
    auto face = std::make_unique<Face>();
    face->font = font;
    face->size = size;
    face->steady = true;
    _faces.push_back(std::move(face));
    _dirty = true;
}

void UiFontAtlas::Require(const std::shared_ptr<UiFont>& font, float pixelSize, std::string_view utf8) {
    if (!font || !(pixelSize > 0.0f)) return;
    const int exact = ExactSize(pixelSize);
    auto streak = std::find_if(_streaks.begin(), _streaks.end(),
                               [&](const Streak& s) { return s.font == font.get() && s.size == exact; });
    if (streak == _streaks.end()) {
        _streaks.push_back({font.get(), exact, _frame, 1});
        streak = _streaks.end() - 1;
    } else if (streak->last != _frame) {
        streak->frames = streak->last + 1 == _frame ? streak->frames + 1 : 1;
        streak->last = _frame;
    }
    if (streak->frames >= kSteadyFrames && !InLadder(exact) && !FindFace(font.get(), exact, true))
        Promote(font, exact);

    int size = 0;
    bool steady = false;
    Face* face = Choose(font.get(), pixelSize, size, steady);
    if (!face) {
        auto fresh = std::make_unique<Face>();
        fresh->font = font;
        fresh->size = size;
        face = fresh.get();
        _faces.push_back(std::move(fresh));
        _dirty = true;
    }
    face->lastUsed = _frame;
    for (char32_t c : utf8::Decode(utf8)) {
        if (c < 0x20 || c >= 0x10000) continue;  // ImGui's characters are 16-bit here
        const auto ch = static_cast<ImWchar>(c);
        if (_refused.count(ch)) continue;
        auto [it, added] = face->glyphs.try_emplace(ch, _frame);
        if (added) {
            _dirty = true;
        } else {
            it->second = _frame;
        }
    }
}

UiFontAtlas::BakeResult UiFontAtlas::Bake() {
    _atlas.Clear();
    const int limit = SideLimit();
    // ImGui picks a width from the glyphs' area, at most 4096; a smaller device limit bounds it.
    int width = 0;
    if (limit < 4096)
        for (width = 1; width * 2 <= limit;) width *= 2;
    _atlas.TexDesiredWidth = width;
    for (const auto& f : _faces) {
        ImFontGlyphRangesBuilder builder;
        for (const auto& glyph : f->glyphs) builder.AddChar(glyph.first);
        for (ImWchar c : kAlways) builder.AddChar(c);
        f->ranges.clear();
        builder.BuildRanges(&f->ranges);
        ImFontConfig config;
        config.FontNo = f->font->FaceIndex();
        // Sideways oversampling places small glyphs between pixels; large ones need it less than the memory.
        config.OversampleH = f->steady || f->size < 32 ? 2 : 1;
        config.OversampleV = 1;
        config.SizePixels = static_cast<float>(f->size);
        if (f->font->IsBuiltin() || _broken.count(f->font.get())) {
            f->imFont = _atlas.AddFontDefault(&config);
            continue;
        }
        // Without ownership ImGui would copy the whole font file for every face; it only reads it while it
        // builds, and the UiFont keeps it.
        config.FontDataOwnedByAtlas = true;
        auto* data = const_cast<unsigned char*>(f->font->Data().data());
        f->imFont = _atlas.AddFontFromMemoryTTF(data, static_cast<int>(f->font->Data().size()),
                                                static_cast<float>(f->size), &config, f->ranges.Data);
        _atlas.ConfigData.back().FontDataOwnedByAtlas = false;
    }
    if (_faces.empty()) {
        // Plain shapes still need the atlas's white pixel.
        ImFontConfig config;
        config.SizePixels = 13.0f;
        _atlas.AddFontDefault(&config);
    }
    if (!_atlas.Build()) {
        // A font file that stb_truetype cannot read: its faces take the built-in font from now on.
        bool marked = false;
        for (const auto& f : _faces)
            if (!f->font->IsBuiltin() && _broken.insert(f->font.get()).second) marked = true;
        Debug::LogError("ui font: the font atlas cannot be built; text falls back to the built-in font");
        return marked ? BakeResult::Retry : BakeResult::Failed;
    }
    return _atlas.TexWidth <= limit && _atlas.TexHeight <= limit ? BakeResult::Fits : BakeResult::TooLarge;
}

bool UiFontAtlas::Shrink() {
    const std::string limit = Side(SideLimit());
    // First what no text showed in this frame or the last one.
    bool dropped = false;
    for (auto& f : _faces)
        dropped |= std::erase_if(f->glyphs, [&](const auto& g) { return g.second + 1 < _frame; }) > 0;
    dropped |= std::erase_if(_faces, [&](const auto& f) { return f->lastUsed + 1 < _frame; }) > 0;
    if (dropped) {
        Debug::Log("ui font: the glyphs do not fit a " + limit + " atlas; it keeps only what is shown now");
        return true;
    }
    // Then the largest size: its text is drawn from the next smaller one, scaled up.
    int largest = 0;
    for (const auto& f : _faces) largest = std::max(largest, f->size);
    if (largest > kLadder.front()) {
        const auto below = std::lower_bound(kLadder.begin(), kLadder.end(), largest) - 1;
        _sizeCap = *below;
        std::vector<std::unique_ptr<Face>> over;
        for (auto& f : _faces)
            if (f->size > _sizeCap) over.push_back(std::move(f));
        std::erase(_faces, nullptr);
        for (const auto& f : over) {
            Face* to = FindFace(f->font.get(), _sizeCap, false);
            if (!to) {
                auto fresh = std::make_unique<Face>();
                fresh->font = f->font;
                fresh->size = _sizeCap;
                to = fresh.get();
                _faces.push_back(std::move(fresh));
            }
            to->lastUsed = std::max(to->lastUsed, f->lastUsed);
            for (const auto& g : f->glyphs) to->glyphs[g.first] = std::max(to->glyphs[g.first], g.second);
        }
        if (!_loggedCap) {
            _loggedCap = true;
            Debug::LogWarning("ui font: the characters in use do not fit a " + limit + " atlas; text above " +
                              std::to_string(_sizeCap) + " px is drawn scaled up from " + std::to_string(_sizeCap) +
                              " px");
        }
        return true;
    }
    // Last, every character beyond printable ASCII: they show as the replacement mark.
    size_t refused = 0;
    for (auto& f : _faces)
        refused += std::erase_if(f->glyphs, [&](const auto& g) {
            if (g.first < 0x7F) return false;
            _refused.insert(g.first);
            return true;
        });
    if (refused == 0) return false;
    if (!_loggedRefused) {
        _loggedRefused = true;
        Debug::LogError("ui font: " + std::to_string(_refused.size()) + " characters do not fit a " + limit +
                        " atlas even at " + std::to_string(_sizeCap) + " px; they show as the replacement mark");
    }
    return true;
}

bool UiFontAtlas::BuildIfNeeded() {
    if (!_dirty) return false;
    _dirty = false;
    ++_builds;
    BakeResult result = BakeResult::Failed;
    // Each round drops something or marks a font broken, so the rounds end; the count only guards that.
    for (int round = 0; round < 64; ++round) {
        result = Bake();
        if (result == BakeResult::Fits || result == BakeResult::Failed) break;
        if (result == BakeResult::TooLarge && !Shrink()) break;
    }
    if (result != BakeResult::Fits) {
        // Only the built-in font at one small size: texts draw scaled from it, and the interface stays usable.
        if (!_loggedFallback) {
            _loggedFallback = true;
            Debug::LogError("ui font: no font atlas can be built within " + Side(SideLimit()) +
                            "; text uses the built-in font");
        }
        _atlas.Clear();
        for (const auto& f : _faces) f->imFont = nullptr;
        ImFontConfig config;
        config.SizePixels = 13.0f;
        _atlas.AddFontDefault(&config);
        if (!_atlas.Build()) return false;
    }
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    _atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
    // ImGui's uv (0,0) is the first row it wrote; uploading rows in the same order keeps its uvs valid.
    _texture->Resize(w, h);
    std::memcpy(_texture->MutablePixels32().data(), pixels, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    _texture->Apply();
    // The texture holds the pixels now; ImGui's two copies of them would only take memory.
    _atlas.ClearTexData();
    return true;
}

ImFont* UiFontAtlas::Find(const UiFont* font, float pixelSize) const {
    int size = 0;
    bool steady = false;
    if (const Face* f = Choose(font, pixelSize, size, steady); f && f->imFont) return f->imFont;
    // Not baked yet (or dropped to fit): the nearest baked face of the font, a larger one on a tie.
    ImFont* best = nullptr;
    int bestDistance = 1 << 30;
    for (const auto& f : _faces) {
        if (!f->imFont || f->font.get() != font) continue;
        const int d = std::abs(f->size - size) * 2 - (f->size > size ? 1 : 0);
        if (d < bestDistance) best = f->imFont, bestDistance = d;
    }
    if (!best && !_atlas.Fonts.empty()) best = _atlas.Fonts[0];
    return best;
}

}  // namespace engine
