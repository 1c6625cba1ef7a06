/*
 * Holds a float curve as keys and evaluates it at a given time. SetKeys and AddKey keep key times
 * finite, sorted and distinct, and Evaluate relies on this for its binary search and for dividing
 * by a segment's length. The factory functions differ in the tangents they give the keys. Evaluate
 * first brings an outside time into the key range through Wrap, then blends the two surrounding
 * keys.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

float Wrap(float time, float start, float end, CurveWrap mode) {
    const float span = end - start;
    // A zero span would make the fmod calls below return NaN.
    if (span <= 0.0f) return start;
    switch (mode) {
        case CurveWrap::Clamp:
            return std::clamp(time, start, end);
        case CurveWrap::Loop: {
            float u = std::fmod(time - start, span);
            // fmod keeps the sign of its first argument. With keys from 1 to 3, time 0 gives -1,
            // raised to 1, so the result is 2.
            if (u < 0.0f) u += span;
            return start + u;
        }
        case CurveWrap::PingPong: {
            float u = std::fmod(time - start, 2.0f * span);
            if (u < 0.0f) u += 2.0f * span;
            // The second half of the double span runs backwards: with keys from 1 to 3, time 4.5
            // gives u = 3.5, mirrored to 0.5, so the result is 1.5.
            return start + (u <= span ? u : 2.0f * span - u);
        }
    }
    return std::clamp(time, start, end);
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float span = timeEnd - timeStart;
    // Equal times get slope 0 here, and SetKeys then keeps just the end key, so the curve is
    // constant at valueEnd.
    const float slope = span != 0.0f ? (valueEnd - valueStart) / span : 0.0f;
    return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float value) { return AnimationCurve({{0.0f, value, 0.0f, 0.0f}}); }

AnimationCurve AnimationCurve::Polyline(const std::vector<std::pair<float, float>>& points) {
    std::vector<Keyframe> keys;
    keys.reserve(points.size());
    for (const auto& [t, v] : points) keys.push_back({t, v, 0.0f, 0.0f});
    // The constructor sorts the keys and removes duplicate times first, so the slopes below are
    // taken between true neighbours.
    AnimationCurve curve(std::move(keys));
    auto& k = curve._keys;
    for (size_t i = 0; i + 1 < k.size(); ++i) {
        const float span = k[i + 1].time - k[i].time;
        const float slope = span > 0.0f ? (k[i + 1].value - k[i].value) / span : 0.0f;
        k[i].outTangent = slope;
        k[i + 1].inTangent = slope;
    }
    return curve;
}

AnimationCurve AnimationCurve::Steps(const std::vector<std::pair<float, float>>& points) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    std::vector<Keyframe> keys;
    keys.reserve(points.size());
    // Infinite tangents are a marker that Evaluate tests for; they never enter its arithmetic.
    for (const auto& [t, v] : points) keys.push_back({t, v, inf, inf});
    return AnimationCurve(std::move(keys));
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // A non-finite time is refused with -1, since NaN has no place in the sorted order.
    if (!std::isfinite(key.time)) return -1;
    auto it = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != _keys.end() && it->time == key.time) {
        *it = key;
    } else {
        it = _keys.insert(it, key);
    }
    return static_cast<int>(it - _keys.begin());
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    std::erase_if(keys, [](const Keyframe& k) { return !std::isfinite(k.time); });
    // Stability matters for equal times: keys (1, 5) and (1, 7) stay in that order, so the loop
    // below leaves (1, 7).
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    // Equal times: the later key wins, as AddKey does.
    std::vector<Keyframe> unique;
    unique.reserve(keys.size());
    for (const Keyframe& k : keys) {
        if (!unique.empty() && unique.back().time == k.time) {
            unique.back() = k;
        } else {
            unique.push_back(k);
        }
    }
    _keys = std::move(unique);
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    // A NaN or infinite time yields the first key's value, whatever the wrap modes.
    if (_keys.size() == 1 || !std::isfinite(time)) return _keys.front().value;
    const float start = _keys.front().time;
    const float end = _keys.back().time;
    if (time < start) time = Wrap(time, start, end, _preWrap);
    if (time > end) time = Wrap(time, start, end, _postWrap);
    // Returning at both ends leaves a time strictly inside the range, so the search below finds
    // neither begin nor end and it - 1 is valid.
    if (time <= start) return _keys.front().value;
    if (time >= end) return _keys.back().value;

    // A time exactly on an inner key selects the segment that starts there, so a step takes its
    // new value at the key itself.
    auto it = std::upper_bound(_keys.begin(), _keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Cubic Hermite basis; tangents are slopes per second, so scale them by the segment length.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // For keys (0, 0) and (2, 4) at time 0.5, s is 0.25: flat tangents give 0.15625 * 4 = 0.625,
    // and tangents of 2 give exactly 1, the straight line.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
