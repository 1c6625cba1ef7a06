// The size of the picture in pixels: the window's drawable area, or 540x960 when there is no window.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

// Screen coordinates are pixels with the origin at the bottom-left corner and y going up.
class Screen {
public:
    static int Width() { return _width; }
    static int Height() { return _height; }
    static glm::vec2 Size() { return {static_cast<float>(_width), static_cast<float>(_height)}; }
    // Drawable pixels per window point (2 on a high-DPI display that reports points).
    static float PixelScale() { return _pixelScale; }
    // Set by the graphics module when the window is made or resized; tests may set any size.
    static void SetSize(int width, int height, float pixelScale = 1.0f);
    static void Reset() { SetSize(540, 960, 1.0f); }

private:
    static inline int _width = 540;
    static inline int _height = 960;
    static inline float _pixelScale = 1.0f;
};

}  // namespace engine
