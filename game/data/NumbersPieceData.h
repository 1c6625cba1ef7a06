// How the numbers are drawn into ball textures (configuration record of the configuration root).
#pragma once

#include <glm/vec2.hpp>

namespace Tierfall {

struct NumbersPieceData {
    // The range of a number's width-to-height ratios, and the margins used at its two ends.
    glm::vec2 _numberAspectRatioInterval{0.0f, 4.0f};
    glm::vec2 _numbersTextureMarginInterval{0.1f, 0.35f};

    const glm::vec2& NumberAspectRatioInterval() const { return _numberAspectRatioInterval; }
    const glm::vec2& NumbersTextureMarginInterval() const { return _numbersTextureMarginInterval; }

    template <class V>
    void Fields(V& v) {
        v("_numberAspectRatioInterval", _numberAspectRatioInterval);
        v("_numbersTextureMarginInterval", _numbersTextureMarginInterval);
    }
};

}  // namespace Tierfall
