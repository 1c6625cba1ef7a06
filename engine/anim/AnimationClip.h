// A clip: keyframed properties of an object and its children over time, with named events at given times.
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/ObjRef.h"

namespace engine {

class GameObject;

enum class AnimatedProperty {
    LocalPosition,  // curves x, y, z
    LocalRotation,  // Euler angles in degrees, curves x, y, z
    LocalScale,     // curves x, y, z
    Float,          // a named float (curve x), delivered to a float sink or an AnimatedFloatTarget
    Active,         // the object's active flag (curve x, above 0.5 is active)
};

// Receives the named floats of a clip; gets the animated object, so it may be shared by copies of an animator.
// Returns true when it took the value.
using FloatPropertySink = std::function<bool(GameObject& target, std::string_view property, float value)>;

struct AnimationTrack {
    std::string path;  // "" is the animated object itself; "Mesh/Shine" names a child, then its child
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::string name;  // the float's name for AnimatedProperty::Float
    AnimationCurve curves[3];  // a vector component without keys is left as it is

    static AnimationTrack Vector(std::string path, AnimatedProperty property,
                                 const std::vector<std::pair<float, glm::vec3>>& keys);
    static AnimationTrack Float(std::string path, std::string name, AnimationCurve curve);
    static AnimationTrack Active(std::string path, const std::vector<std::pair<float, bool>>& keys);
};

struct AnimationEvent {
    float time = 0.0f;
    std::string name;
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name = "Clip", float length = 0.0f, bool loop = false)
        : _name(std::move(name)), _length(length), _loop(loop) {}

    const std::string& Name() const { return _name; }
    // Explicit length, or the last key or event time when none was given.
    float Length() const;
    void SetLength(float length) { _length = length; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }

    AnimationClip& AddTrack(AnimationTrack track);
    // Events are kept sorted by time; events past the length never fire.
    AnimationClip& AddEvent(float time, std::string name);
    const std::vector<AnimationTrack>& Tracks() const { return _tracks; }
    const std::vector<AnimationEvent>& Events() const { return _events; }

private:
    std::string _name;
    float _length;
    bool _loop;
    std::vector<AnimationTrack> _tracks;
    std::vector<AnimationEvent> _events;
};

// Applies a clip to an object hierarchy: resolves each track's path once, then samples at given times.
class ClipBinding {
public:
    ClipBinding() = default;
    void Bind(std::shared_ptr<const AnimationClip> clip, GameObject& root);
    void Clear();
    bool Bound() const { return _clip != nullptr; }
    const AnimationClip* Clip() const { return _clip.get(); }
    // Writes every track at this clip time; floats go to the sink first, then to AnimatedFloatTarget components.
    void Sample(float time, const FloatPropertySink& sink);

private:
    struct Target {
        ObjRef<GameObject> object;
        bool found = false;
        bool warned = false;  // a float nobody takes is reported once
    };
    std::shared_ptr<const AnimationClip> _clip;
    std::vector<Target> _targets;
};

// Visits the clip's events whose times fall in the played window (from, to]; `includeStart` also takes
// events at exactly `from` (the first step after entering a state). Looping clips wrap around their length.
// `visit` returns false to stop. A template, so that the callers' per-frame visitors cost no allocation.
template <class Visit>
void ForEachEventInWindow(const AnimationClip& clip, float from, float to, bool includeStart, Visit&& visit) {
    const auto& events = clip.Events();
    if (events.empty() || !(to >= from)) return;
    const float length = clip.Length();
    auto inWindow = [&](float t) { return (t > from || (includeStart && t == from)) && t <= to; };
    if (!clip.Loop() || length <= 0.0f) {
        for (const AnimationEvent& e : events) {
            if (e.time > length && length > 0.0f) continue;
            if (inWindow(e.time) && !visit(e)) return;
        }
        return;
    }
    // Looping: the window may cover several cycles; a very long step fires at most this many.
    constexpr int kMaxCycles = 64;
    const double firstCycle = std::floor(static_cast<double>(from) / length);
    const double lastCycle = std::floor(static_cast<double>(to) / length);
    int cycles = 0;
    for (double c = firstCycle; c <= lastCycle && cycles < kMaxCycles; c += 1.0, ++cycles) {
        for (const AnimationEvent& e : events) {
            if (e.time > length) continue;
            const float t = static_cast<float>(c * length + e.time);
            if (inWindow(t) && !visit(e)) return;
        }
    }
}

}  // namespace engine
