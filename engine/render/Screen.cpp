/*
 * Stores the picture size, keeping both sides at least 1 and the scale finite and positive.
 */
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Screen::SetSize(int width, int height, float pixelScale) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    _pixelScale = std::isfinite(pixelScale) && pixelScale > 0.0f ? pixelScale : 1.0f;
}

}  // namespace engine
