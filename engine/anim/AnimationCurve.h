// A float curve of Hermite keys (value and in/out tangents per key), sampled by time; used by clips and easing.
#pragma once

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key; infinite makes the segment before it a step
    float outTangent = 0.0f;  // slope leaving the key; infinite holds the value until the next key
};

enum class CurveWrap { Clamp, Loop, PingPong };

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line between two keys (tangents equal the slope).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends: an ease in and out between two keys.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float value);
    // Keys joined by straight lines (each key's tangents point at its neighbours).
    static AnimationCurve Polyline(const std::vector<std::pair<float, float>>& points);
    // Keys that hold their value until the next key.
    static AnimationCurve Steps(const std::vector<std::pair<float, float>>& points);

    // Keys are kept sorted by time; a key at an existing time replaces it. Returns the key's index.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    void SetKeys(std::vector<Keyframe> keys);
    const std::vector<Keyframe>& Keys() const { return _keys; }
    int Length() const { return static_cast<int>(_keys.size()); }
    bool Empty() const { return _keys.empty(); }

    CurveWrap PreWrap() const { return _preWrap; }
    CurveWrap PostWrap() const { return _postWrap; }
    void SetWrap(CurveWrap pre, CurveWrap post) {
        _preWrap = pre;
        _postWrap = post;
    }

    float StartTime() const { return _keys.empty() ? 0.0f : _keys.front().time; }
    float EndTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }

    // No keys: 0. One key: its value. Outside the keys: the wrap modes (clamp holds the end values).
    float Evaluate(float time) const;

private:
    std::vector<Keyframe> _keys;
    CurveWrap _preWrap = CurveWrap::Clamp;
    CurveWrap _postWrap = CurveWrap::Clamp;
};

}  // namespace engine
