/*
 * Imitates playback with unscaled time instead of a device. Play logs the start in _plays and adds
 * a voice with an end time, which IsPlaying compares with the clock; the log stays until cleared,
 * while finished voices are dropped at the next Play.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

namespace engine {

VoiceId NullAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
    _plays.push_back({clip.Name(), volume, loop});
    // Forget voices that have finished, so a long run keeps a short list.
    const double now = Time::UnscaledTime();
    std::erase_if(_voices, [now](const Voice& v) { return v.stopped || (!v.loop && v.end <= now); });
    Voice v;
    v.id = _next++;
    v.end = now + clip.Length();
    v.volume = volume;
    v.loop = loop;
    _voices.push_back(v);
    return v.id;
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    for (Voice& v : _voices)
        if (v.id == voice) v.volume = volume;
}

void NullAudioBackend::Stop(VoiceId voice) {
    for (Voice& v : _voices)
        if (v.id == voice) v.stopped = true;
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
    const double now = Time::UnscaledTime();
    // A 1.5 second clip started at 10 plays until just before 11.5; looping voices ignore the end
    // time.
    for (const Voice& v : _voices)
        if (v.id == voice) return !v.stopped && (v.loop || v.end > now);
    return false;
}

void NullAudioBackend::StopAll() {
    for (Voice& v : _voices) v.stopped = true;
}

float NullAudioBackend::VolumeOf(VoiceId voice) const {
    for (const Voice& v : _voices)
        if (v.id == voice) return v.volume;
    return -1.0f;
}

}  // namespace engine
