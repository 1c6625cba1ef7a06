/*
 * Samples a colour ramp from two independent key lists, one for rgb and one for alpha. SetKeys
 * clamps and sorts once, and Evaluate relies on that order when it runs the same search over each
 * list, so the lists may differ in length and key times.
 */
#include "engine/anim/Gradient.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Clamp01(float t) {
    // NaN and both infinities become 0, so even +infinity reads the start of the ramp, not its
    // end.
    if (!std::isfinite(t)) return 0.0f;
    return std::clamp(t, 0.0f, 1.0f);
}

// Shared lookup for both key lists: `value(i)` reads key i, `lerp` blends two values.
template <typename Key, typename Value, typename Get>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value fallback, Get value) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return value(keys.front());
    if (t >= keys.back().time) return value(keys.back());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& b = keys[i];
        // Stops at the first key at or after t, which makes a the last key before it. With keys at
        // 0.2 and 0.6, t = 0.3 blends with u = 0.1 / 0.4 = 0.25.
        if (t > b.time) continue;
        const Key& a = keys[i - 1];
        // Fixed mode holds each key's value until the next key, reached at its time.
        if (mode == GradientMode::Fixed) return t < b.time ? value(a) : value(b);
        const float span = b.time - a.time;
        const float u = span > 0.0f ? (t - a.time) / span : 1.0f;
        return value(a) + (value(b) - value(a)) * u;
    }
    return value(keys.back());
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

Gradient Gradient::Linear(const glm::vec4& from, const glm::vec4& to) {
    return Gradient({{glm::vec3(from), 0.0f}, {glm::vec3(to), 1.0f}}, {{from.a, 0.0f}, {to.a, 1.0f}});
}

Gradient Gradient::Constant(const glm::vec4& color) {
    return Gradient({{glm::vec3(color), 0.0f}}, {{color.a, 0.0f}});
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    for (auto& k : colorKeys) k.time = Clamp01(k.time);
    for (auto& k : alphaKeys) k.time = Clamp01(k.time);
    // Stable, so keys that share a time keep the order given: two at 0.5 between other keys make a
    // hard step, from the first one's value to the second's.
    std::stable_sort(colorKeys.begin(), colorKeys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    _colorKeys = std::move(colorKeys);
    _alphaKeys = std::move(alphaKeys);
}

glm::vec4 Gradient::Evaluate(float t) const {
    t = Clamp01(t);
    const glm::vec3 rgb = Sample(_colorKeys, t, _mode, glm::vec3(1.0f),
                                 [](const GradientColorKey& k) { return k.color; });
    const float a = Sample(_alphaKeys, t, _mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return {rgb, a};
}

}  // namespace engine
