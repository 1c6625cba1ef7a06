/*
 * Plays one clip at a time on its own object. Play binds a clip and applies its first pose at
 * once; each Update then passes the frame's time to Step, which advances the clock, writes the
 * pose, reports the events passed and ends a finished clip. Listeners run after the pose is
 * written and may stop or switch the clip, so Step checks for that afterwards.
 */
#include "engine/anim/AnimationPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// A copy shares the clips and takes the settings, but starts stopped, without listeners or a
// binding.
AnimationPlayer::AnimationPlayer(const AnimationPlayer& other)
    : Component(other),
      _clips(other._clips),
      _playAutomatically(other._playAutomatically),
      _unscaled(other._unscaled) {}

void AnimationPlayer::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (clip) _clips.push_back(std::move(clip));
}

std::shared_ptr<const AnimationClip> AnimationPlayer::GetClip(std::string_view name) const {
    for (const auto& c : _clips)
        if (c->Name() == name) return c;
    return nullptr;
}

std::shared_ptr<const AnimationClip> AnimationPlayer::DefaultClip() const {
    return _clips.empty() ? nullptr : _clips.front();
}

bool AnimationPlayer::Play(std::string_view name) {
    std::shared_ptr<const AnimationClip> clip = GetClip(name);
    if (!clip) {
        Debug::LogWarning("Animation player on " + GetGameObject().Name() + ": no clip named " + std::string(name));
        return false;
    }
    _playingClip = std::move(clip);
    _binding.Bind(_playingClip, GetGameObject());
    _time = 0.0f;
    _playing = true;
    // Event windows exclude their start, so this lets the first Step fire events at time 0.
    _justStarted = true;
    _binding.Sample(0.0f, nullptr);
    return true;
}

bool AnimationPlayer::Play() {
    std::shared_ptr<const AnimationClip> clip = DefaultClip();
    return clip && Play(clip->Name());
}

void AnimationPlayer::Stop() {
    _playing = false;
    _playingClip.reset();
    _binding.Clear();
}

bool AnimationPlayer::IsPlaying(std::string_view name) const {
    return _playing && _playingClip && _playingClip->Name() == name;
}

int AnimationPlayer::AddEventListener(std::function<void(std::string_view, std::string_view)> callback) {
    _listeners.push_back(std::move(callback));
    // The number is the count after adding, so the first listener gets 1.
    return static_cast<int>(_listeners.size());
}

void AnimationPlayer::OnEnable() {
    if (_playAutomatically && !_playing) Play();
}

void AnimationPlayer::Update() { Step(_unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void AnimationPlayer::Step(float dt) {
    if (!_playing || !_playingClip) return;
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    // Keeps the clip alive when a listener calls Stop or Play.
    const std::shared_ptr<const AnimationClip> clip = _playingClip;
    const float length = clip->Length();
    const float from = _time;
    _time += dt;
    const bool includeStart = _justStarted;
    _justStarted = false;
    const bool finished = !clip->Loop() && _time >= length;
    // _time itself is not wrapped: in a looping clip of length 2, time 4.5 samples 0.5, while the
    // event window still uses 4.5.
    float sample = clip->Loop() && length > 0.0f ? std::fmod(_time, length) : std::min(_time, length);
    _binding.Sample(sample, nullptr);
    ForEachEventInWindow(*clip, from, _time, includeStart, [&](const AnimationEvent& e) {
        for (size_t i = 0; i < _listeners.size(); ++i) {
            // Index and copy keep this valid if a callback adds listeners and the vector
            // reallocates.
            auto callback = _listeners[i];
            if (callback) callback(clip->Name(), e.name);
        }
        return _playingClip == clip;  // a listener may have started another clip
    });
    // Skipped when a listener has stopped playback or switched to another clip, whose state must
    // survive.
    if (finished && _playingClip == clip) {
        _playing = false;
        _playingClip.reset();
        _binding.Clear();
    }
}

}  // namespace engine
