// Images the renderer samples: the Texture base and Texture2D, RGBA8 pixels on the CPU with row 0 at the bottom.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/GpuResource.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp };

class Texture {
public:
    virtual ~Texture() = default;

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    FilterMode Filter() const { return _filter; }
    void SetFilter(FilterMode mode) {
        _filter = mode;
        _version = NextResourceVersion();
    }
    WrapMode Wrap() const { return _wrap; }
    void SetWrap(WrapMode mode) {
        _wrap = mode;
        _version = NextResourceVersion();
    }

    uint64_t Version() const { return _version; }
    GpuSlot& Gpu() const { return _gpu; }

protected:
    Texture(int width, int height) : _width(width), _height(height) {}
    Texture(const Texture&) = default;
    Texture& operator=(const Texture&) = default;

    int _width;
    int _height;
    std::string _name;
    FilterMode _filter = FilterMode::Bilinear;
    WrapMode _wrap = WrapMode::Clamp;
    uint64_t _version = NextResourceVersion();
    mutable GpuSlot _gpu;
};

class Texture2D final : public Texture {
public:
    // Sizes below 1 become 1; the pixels start transparent black.
    Texture2D(int width, int height, bool mipmaps = false);

    bool HasMipmaps() const { return _mipmaps; }

    // Pixels are set on the CPU and reach the GPU at Apply().
    glm::u8vec4 GetPixel32(int x, int y) const;
    void SetPixel32(int x, int y, glm::u8vec4 color);
    glm::vec4 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const glm::vec4& color);
    // Bilinear sample at uv (0..1, clamped).
    glm::vec4 GetPixelBilinear(float u, float v) const;
    const std::vector<glm::u8vec4>& Pixels32() const { return _pixels; }
    std::vector<glm::u8vec4>& MutablePixels32() { return _pixels; }
    void Fill(const glm::vec4& color);
    void Resize(int width, int height);
    void Apply() { _version = NextResourceVersion(); }

    // Copies a rectangle of the active render target (RenderTexture::Active(), else the screen) to (destX, destY).
    // False with a log line when nothing can be read (no graphics module, rectangle outside either image).
    bool ReadPixels(int x, int y, int width, int height, int destX, int destY);

    // Writes a PNG, top row first. False with a log line when the file cannot be written.
    [[nodiscard]] bool EncodeToPNG(const std::string& path) const;
    // Null with a log line when the file is missing or not an image.
    static std::shared_ptr<Texture2D> LoadFromFile(const std::string& path);

    // Shared 1x1 textures.
    static const std::shared_ptr<Texture2D>& White();
    static const std::shared_ptr<Texture2D>& Black();
    static const std::shared_ptr<Texture2D>& Clear();

private:
    std::vector<glm::u8vec4> _pixels;
    bool _mipmaps = false;
};

glm::u8vec4 ToColor32(const glm::vec4& color);
glm::vec4 FromColor32(glm::u8vec4 color);

}  // namespace engine
