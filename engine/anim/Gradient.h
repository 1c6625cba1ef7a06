// A colour ramp over [0, 1] built from colour keys and alpha keys, as used by lines, trails and particles.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace engine {

struct GradientColorKey {
    glm::vec3 color{1.0f};
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

enum class GradientMode { Blend, Fixed };

class Gradient {
public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    // A two-key ramp from `from` to `to` (rgb and alpha).
    static Gradient Linear(const glm::vec4& from, const glm::vec4& to);
    static Gradient Constant(const glm::vec4& color);

    // Keys are sorted by time and their times clamped to [0, 1].
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& ColorKeys() const { return _colorKeys; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return _alphaKeys; }

    GradientMode Mode() const { return _mode; }
    void SetMode(GradientMode mode) { _mode = mode; }

    // rgb from the colour keys, a from the alpha keys; t is clamped to [0, 1]. No keys: white, opaque.
    glm::vec4 Evaluate(float t) const;

private:
    std::vector<GradientColorKey> _colorKeys;
    std::vector<GradientAlphaKey> _alphaKeys;
    GradientMode _mode = GradientMode::Blend;
};

}  // namespace engine
