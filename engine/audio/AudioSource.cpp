/*
 * Plays clips through the current world's audio backend and keeps the voice ids it gets back, one
 * for the own clip and a list for one-shots. Volume and mute changes go through Refresh to the
 * voices still held, and disabling or destroying the component stops them.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"

namespace engine {

// Voice ids are left out on purpose: with them, stopping the copy would silence the original.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      _clip(other._clip),
      _volume(other._volume),
      _mute(other._mute),
      _loop(other._loop),
      _playOnAwake(other._playOnAwake) {}

void AudioSource::SetVolume(float volume) {
    _volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    Refresh();
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    Refresh();
}

void AudioSource::Refresh() {
    if (!World::Exists()) return;
    AudioBackend& backend = AudioModule::Current().Backend();
    const float base = _mute ? 0.0f : _volume;
    if (_main.id) backend.SetVolume(_main.id, base * _main.scale);
    for (const Voice& v : _oneShots) backend.SetVolume(v.id, base * v.scale);
}

// Drops ids of finished one-shots, so the list doesn't grow with each sound played.
void AudioSource::Prune() {
    AudioBackend& backend = AudioModule::Current().Backend();
    std::erase_if(_oneShots, [&](const Voice& v) { return !backend.IsPlaying(v.id); });
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip || _mute || !IsActiveAndEnabled()) return;
    if (!std::isfinite(volumeScale) || volumeScale < 0.0f) volumeScale = 0.0f;
    Prune();
    // The start volume is capped but the scale is stored as given: volume 0.5 with scale 3 starts
    // at 1, and a later SetVolume(0.2) gives 0.2 * 3 = 0.6.
    const VoiceId id = AudioModule::Current().Backend().Play(*clip, std::min(1.0f, _volume * volumeScale), false);
    if (id) _oneShots.push_back({id, volumeScale});
}

void AudioSource::Play() {
    if (!_clip || !IsActiveAndEnabled()) return;
    AudioBackend& backend = AudioModule::Current().Backend();
    if (_main.id) backend.Stop(_main.id);
    _main.id = backend.Play(*_clip, _mute ? 0.0f : _volume, _loop);
    _main.scale = 1.0f;
}

void AudioSource::Stop() {
    // Returning early with no voices also avoids creating the audio module just to stop nothing.
    if (!World::Exists() || (!_main.id && _oneShots.empty())) return;
    AudioBackend& backend = AudioModule::Current().Backend();
    if (_main.id) backend.Stop(_main.id);
    _main = {};
    for (const Voice& v : _oneShots) backend.Stop(v.id);
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const { return _main.id && AudioModule::Current().Backend().IsPlaying(_main.id); }

void AudioSource::OnEnable() {
    if (_playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
