/*
 * Builds animation tracks out of keys and writes a clip's values onto an object hierarchy. Bind
 * turns each track's path into a target at the same index, and Sample then walks tracks and
 * targets in parallel, evaluating curves into transforms, active flags or named floats. Those
 * writes can run other code that clears or rebinds the binding, so Sample keeps its own hold on
 * the clip and stops once the bound clip is a different one.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/AnimatedFloatTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

AnimationTrack AnimationTrack::Vector(std::string path, AnimatedProperty property,
                                      const std::vector<std::pair<float, glm::vec3>>& keys) {
    AnimationTrack track;
    track.path = std::move(path);
    track.property = property;
    // Each vector key is split into three scalar curves with the same times, so a track made here
    // drives all three axes. Keys (0, (0,0,0)) and (2, (4,0,0)) give x a slope of 2 per second and
    // hold y and z at 0.
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<std::pair<float, float>> points;
        points.reserve(keys.size());
        for (const auto& [t, v] : keys) points.emplace_back(t, v[axis]);
        track.curves[axis] = AnimationCurve::Polyline(points);
    }
    return track;
}

AnimationTrack AnimationTrack::Float(std::string path, std::string name, AnimationCurve curve) {
    AnimationTrack track;
    track.path = std::move(path);
    track.property = AnimatedProperty::Float;
    track.name = std::move(name);
    track.curves[0] = std::move(curve);
    return track;
}

AnimationTrack AnimationTrack::Active(std::string path, const std::vector<std::pair<float, bool>>& keys) {
    AnimationTrack track;
    track.path = std::move(path);
    track.property = AnimatedProperty::Active;
    std::vector<std::pair<float, float>> points;
    // Stepped 1 and 0 values keep the flag from changing between keys, as a sloped line crossing
    // 0.5 would.
    for (const auto& [t, on] : keys) points.emplace_back(t, on ? 1.0f : 0.0f);
    track.curves[0] = AnimationCurve::Steps(points);
    return track;
}

// A zero or negative stored length counts as none given. The end is then searched for on each
// call, so tracks and events added later extend it; a clip with neither has length 0.
float AnimationClip::Length() const {
    if (_length > 0.0f) return _length;
    float end = 0.0f;
    for (const AnimationTrack& t : _tracks)
        for (const AnimationCurve& c : t.curves) end = std::max(end, c.EndTime());
    for (const AnimationEvent& e : _events) end = std::max(end, e.time);
    return end;
}

AnimationClip& AnimationClip::AddTrack(AnimationTrack track) {
    _tracks.push_back(std::move(track));
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string name) {
    // A NaN time would break the ordering that the search below depends on.
    if (!std::isfinite(time) || time < 0.0f) time = 0.0f;
    // upper_bound lands after events of equal time, so events at the same moment keep the order in
    // which they were added.
    auto it = std::upper_bound(_events.begin(), _events.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    _events.insert(it, AnimationEvent{time, std::move(name)});
    return *this;
}

namespace {

// Descends one path part at a time: "Mesh/Shine" finds Mesh, then Shine under it. Empty parts are
// skipped, so "Mesh//Shine" gives the same object and an empty path gives the root. A part that is
// not found ends the walk with null.
GameObject* ResolvePath(GameObject& root, std::string_view path) {
    Transform* t = &root.GetTransform();
    while (!path.empty() && t) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty()) t = t->Find(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return t ? &t->GetGameObject() : nullptr;
}

glm::vec3 SampleVector(const AnimationTrack& track, float time, glm::vec3 current) {
    for (int axis = 0; axis < 3; ++axis)
        if (!track.curves[axis].Empty()) current[axis] = track.curves[axis].Evaluate(time);
    return current;
}

}  // namespace

void ClipBinding::Bind(std::shared_ptr<const AnimationClip> clip, GameObject& root) {
    _clip = std::move(clip);
    _targets.clear();
    if (!_clip) return;
    _targets.reserve(_clip->Tracks().size());
    for (const AnimationTrack& track : _clip->Tracks()) {
        Target target;
        GameObject* go = ResolvePath(root, track.path);
        target.object = go;
        target.found = go != nullptr;
        // Unresolved tracks get an entry too, because Sample matches targets to tracks by index.
        _targets.push_back(std::move(target));
    }
}

// Dropping the clip also ends a Sample in progress, whose held clip no longer matches.
void ClipBinding::Clear() {
    _clip.reset();
    _targets.clear();
}

void ClipBinding::Sample(float time, const FloatPropertySink& sink) {
    if (!_clip) return;
    // Held here: a track that switches objects off may reset the animator, which clears this binding.
    const std::shared_ptr<const AnimationClip> clip = _clip;
    const auto& tracks = clip->Tracks();
    for (size_t i = 0; i < tracks.size() && i < _targets.size(); ++i) {
        GameObject* go = _targets[i].object.Get();
        if (!go) continue;  // a missing child is simply not animated, as in an editor-made clip
        const AnimationTrack& track = tracks[i];
        Transform& t = go->GetTransform();
        switch (track.property) {
            case AnimatedProperty::LocalPosition:
                t.SetLocalPosition(SampleVector(track, time, t.LocalPosition()));
                break;
            case AnimatedProperty::LocalRotation: {
                // Only axes with keys are driven; read the others back from the current rotation.
                bool all = !track.curves[0].Empty() && !track.curves[1].Empty() && !track.curves[2].Empty();
                // With keys on all three axes every component gets overwritten, so the read-back
                // is skipped and zero is only a placeholder.
                glm::vec3 euler = all ? glm::vec3(0.0f) : t.LocalEulerAngles();
                t.SetLocalEulerAngles(SampleVector(track, time, euler));
                break;
            }
            case AnimatedProperty::LocalScale:
                t.SetLocalScale(SampleVector(track, time, t.LocalScale()));
                break;
            case AnimatedProperty::Active: {
                // An empty curve evaluates to 0, which would switch the object off.
                if (track.curves[0].Empty()) break;
                const bool on = track.curves[0].Evaluate(time) > 0.5f;
                // Calls SetActive only on a change, not at every sample.
                if (go->ActiveSelf() != on) go->SetActive(on);
                break;
            }
            case AnimatedProperty::Float: {
                if (track.curves[0].Empty()) break;
                const float value = track.curves[0].Evaluate(time);
                // The sink has first claim on the value; components are asked in order only when
                // it is absent or declines.
                bool taken = sink && sink(*go, track.name, value);
                if (!taken) {
                    for (const auto& c : go->Components()) {
                        if (c->IsDestroyed()) continue;
                        if (auto* receiver = dynamic_cast<AnimatedFloatTarget*>(c.get())) {
                            if (receiver->SetAnimatedFloat(track.name, value)) {
                                taken = true;
                                break;
                            }
                        }
                    }
                }
                // Must come before _targets[i] is touched again: a receiver that cleared the
                // binding has emptied that vector.
                if (_clip != clip) return;
                // The flag lives in the target, so binding again allows one more warning.
                if (!taken && !_targets[i].warned) {
                    _targets[i].warned = true;
                    Debug::LogWarning("Animation clip " + clip->Name() + ": nothing takes the float " + track.name +
                                      " on " + go->Name());
                }
                break;
            }
        }
        if (_clip != clip) return;
    }
}

}  // namespace engine
