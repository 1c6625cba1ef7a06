/*
 * Plays clips on SDL_mixer channels and hands out voice ids that stay distinct when a channel is
 * reused. Open starts SDL audio and the mixer, and the destructor undoes both. Play decodes a clip
 * once for each opening of the device and stores the result in the clip. The other calls first
 * turn the id back into a channel through ChannelOf and ignore ids whose channel has since been
 * given to another voice.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
int g_openings = 0;

int MixVolume(float volume) {
    if (!std::isfinite(volume)) volume = 0.0f;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(const char* driver, std::string* error) {
    // SDL reads the hint while the audio subsystem starts, so it must be set before the call
    // below.
    if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // ALSA with no card lists no device and prints a page of its own errors when opened anyway: skip it.
    const char* chosen = SDL_GetCurrentAudioDriver();
    if (chosen && SDL_strcmp(chosen, "alsa") == 0 && SDL_GetNumAudioDevices(0) <= 0) {
        if (error) *error = "ALSA lists no output device";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // Copy the message before shutting down; each failure after a successful init also has to
        // release the subsystem.
        if (error) *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto backend = std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
    Mix_AllocateChannels(kChannels);
    backend->_serial.assign(kChannels, 0);
    // Numbers start at 1, so a new clip, whose _chunkDevice is 0, takes the reset branch at its
    // first Play.
    backend->_device = ++g_openings;
    const char* current = SDL_GetCurrentAudioDriver();
    backend->_name = std::string("SDL_mixer (") + (current ? current : "?") + ")";
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

VoiceId MixerAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
    // A chunk is converted to the format of the device open at the time, so another opening needs
    // a fresh one and also gets a new try after a failed decode.
    if (clip._chunkDevice != _device) {
        if (clip._chunk) Mix_FreeChunk(clip._chunk);
        clip._chunk = nullptr;
        clip._chunkDevice = _device;
        clip._decodeFailed = false;
    }
    if (!clip._chunk && !clip._decodeFailed) {
        SDL_RWops* rw = SDL_RWFromConstMem(clip._wav.data(), static_cast<int>(clip._wav.size()));
        clip._chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!clip._chunk) {
            clip._decodeFailed = true;  // said once; the clip stays silent on this device
            Debug::LogWarning("Audio clip " + clip.Name() + " cannot be decoded: " + Mix_GetError());
        }
    }
    if (!clip._chunk) return 0;
    const int channel = Mix_PlayChannel(-1, clip._chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;  // every voice busy: this sound is dropped
    // A channel keeps the volume of its previous voice, so it is set at each start.
    Mix_Volume(channel, MixVolume(volume));
    const uint64_t serial = _nextSerial++;
    _serial[static_cast<size_t>(channel)] = serial;
    // The low 8 bits hold the channel and the rest the serial: serial 5 on channel 3 gives 5 * 256
    // + 3 = 1283. Serials start at 1, so an id is never 0.
    return (serial << 8) | static_cast<uint64_t>(channel);
}

// Gives -1 when the serial no longer matches, so an old id can't change or stop the sound now on
// that channel.
int MixerAudioBackend::ChannelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    const int channel = static_cast<int>(voice & 0xffu);
    if (channel >= kChannels || _serial[static_cast<size_t>(channel)] != (voice >> 8)) return -1;
    return channel;
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void MixerAudioBackend::Stop(VoiceId voice) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) Mix_HaltChannel(channel);
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerAudioBackend::StopAll() { Mix_HaltChannel(-1); }

}  // namespace engine
