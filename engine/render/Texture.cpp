/*
 * Keeps RGBA8 images on the CPU and moves them to and from floats, PNG files and the active render
 * target. Pixels lie row by row from the bottom, so the file functions flip rows on the way in and
 * out. Edits change only the CPU copy, and Apply then takes a new version number to mark the
 * change. Resize and LoadFromFile call Apply themselves, while the pixel setters, Fill and
 * ReadPixels leave it to the caller.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"

namespace engine {

// Clamps to 0..1 and rounds to the nearest step: 0.5 gives 127.5, stored as 128. NaN and both
// infinities become 0, because a NaN would pass through the clamp and has no defined rounding.
glm::u8vec4 ToColor32(const glm::vec4& color) {
    glm::u8vec4 out;
    for (int i = 0; i < 4; ++i) {
        float c = color[i];
        if (!std::isfinite(c)) c = 0.0f;
        out[i] = static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
    }
    return out;
}

glm::vec4 FromColor32(glm::u8vec4 color) { return glm::vec4(color) / 255.0f; }

Texture2D::Texture2D(int width, int height, bool mipmaps)
    : Texture(std::max(width, 1), std::max(height, 1)), _mipmaps(mipmaps) {
    // Pixel lookups rely on exactly width times height entries, so code using MutablePixels32()
    // must not change the vector's length. The casts come before the product so that it is not
    // computed in int.
    _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height), glm::u8vec4(0));
}

// Reads outside the image return the nearest edge pixel, which GetPixelBilinear depends on at the
// borders.
glm::u8vec4 Texture2D::GetPixel32(int x, int y) const {
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    return _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
}

// Writes outside the image are dropped, unlike reads, so that they do not smear onto the edge.
void Texture2D::SetPixel32(int x, int y, glm::u8vec4 color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)] = color;
}

glm::vec4 Texture2D::GetPixel(int x, int y) const { return FromColor32(GetPixel32(x, y)); }

void Texture2D::SetPixel(int x, int y, const glm::vec4& color) { SetPixel32(x, y, ToColor32(color)); }

// Pixel centres lie at half steps, hence the 0.5 shift. With width 4, u = 0.5 gives fx = 1.5, an
// equal mix of columns 1 and 2; u = 0 gives -0.5, where both columns clamp to 0. The wrap mode
// plays no part here.
glm::vec4 Texture2D::GetPixelBilinear(float u, float v) const {
    if (!std::isfinite(u) || !std::isfinite(v)) return GetPixel(0, 0);
    const float fx = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(_width) - 0.5f;
    const float fy = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(_height) - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    const glm::vec4 a = glm::mix(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    const glm::vec4 b = glm::mix(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return glm::mix(a, b, ty);
}

void Texture2D::Fill(const glm::vec4& color) { std::fill(_pixels.begin(), _pixels.end(), ToColor32(color)); }

// Discards the old image: every pixel becomes transparent black, even when the size stays the
// same.
void Texture2D::Resize(int width, int height) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height), glm::u8vec4(0));
    Apply();
}

bool Texture2D::ReadPixels(int x, int y, int width, int height, int destX, int destY) {
    Graphics* graphics = Graphics::Current();
    if (!graphics) {
        Debug::LogWarning("Texture2D.ReadPixels: no graphics module, nothing to read");
        return false;
    }
    // Only the destination is checked here; the source rectangle is left to the graphics module,
    // whose failure is passed on. The texture is unchanged whenever false is returned.
    if (width <= 0 || height <= 0 || destX < 0 || destY < 0 || destX + width > _width || destY + height > _height) {
        Debug::LogWarning("Texture2D.ReadPixels: the rectangle does not fit the texture");
        return false;
    }
    std::vector<glm::u8vec4> block;
    if (!graphics->ReadPixels(RenderTexture::Active(), glm::ivec4(x, y, width, height), block)) return false;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            SetPixel32(destX + col, destY + row,
                       block[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)]);
    return true;
}

bool Texture2D::EncodeToPNG(const std::string& path) const {
    // Our rows run bottom-up like the GPU's; PNG rows run top-down.
    std::vector<glm::u8vec4> flipped(_pixels.size());
    for (int y = 0; y < _height; ++y)
        std::copy_n(_pixels.begin() + static_cast<long>(y) * _width, _width,
                    flipped.begin() + static_cast<long>(_height - 1 - y) * _width);
    // The last argument is the row length in bytes: four per pixel, with no padding between rows.
    if (!stbi_write_png(path.c_str(), _width, _height, 4, flipped.data(), _width * 4)) {
        Debug::LogError("cannot write the PNG file " + path);
        return false;
    }
    return true;
}

std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks stb_image for RGBA whatever the file holds, so four bytes per pixel can be
    // read below; `channels` reports the file's own count.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Debug::LogError("cannot load the image " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(w, h);
    texture->SetName(path);
    auto& px = texture->MutablePixels32();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // File rows come top first: with h = 3, texture row 0 is read from file row 2.
            const stbi_uc* p = data + (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = {p[0], p[1], p[2], p[3]};
        }
    stbi_image_free(data);
    texture->Apply();
    return texture;
}

namespace {
// A single pixel looks the same at any UV.
std::shared_ptr<Texture2D> Solid(const char* name, const glm::vec4& color) {
    auto t = std::make_shared<Texture2D>(1, 1);
    t->SetName(name);
    t->Fill(color);
    t->SetWrap(WrapMode::Repeat);
    t->Apply();
    return t;
}
}  // namespace

// Created on first call and shared by all callers, so drawing into it would change it everywhere.
// White leaves colours as they are when multiplied in.
const std::shared_ptr<Texture2D>& Texture2D::White() {
    static const std::shared_ptr<Texture2D> t = Solid("White", glm::vec4(1.0f));
    return t;
}

const std::shared_ptr<Texture2D>& Texture2D::Black() {
    static const std::shared_ptr<Texture2D> t = Solid("Black", glm::vec4(0, 0, 0, 1));
    return t;
}

// Differs from Black only in alpha, which is 0 here and 1 there.
const std::shared_ptr<Texture2D>& Texture2D::Clear() {
    static const std::shared_ptr<Texture2D> t = Solid("Clear", glm::vec4(0.0f));
    return t;
}

}  // namespace engine
